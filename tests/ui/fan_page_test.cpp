// The Fan page: nominal speeds in hundreds of rpm, divisors as powers of two up to
// the chip's highest, the fan names, the warning percentage kept above the critical
// one, and the controls of absent fans and fixed divisors disabled.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "sheet_rig.h"
#include "support/fake_channel_source.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::kFan;

// Each percentage has two controls: the spinner holds the number, and the field shows it with a
// percent sign. A change to one limit can move the other, so the tests read both pairs.
constexpr int kWarnField = 1083, kWarnSpin = 1084, kCritField = 1091, kCritSpin = 1092;

// The stored values are what the settings hold before the page is shown, and the clicks go to just
// one of the two spinners; a negative count steps down.
struct LimitCase {
    const char* name;
    int32_t warn, critical;  // stored
    int spinner, clicks;
    int warnShown, criticalShown;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class FanLimits : public ::testing::TestWithParam<LimitCase> {};

// Follows both limits from the settings to the page, through one spin, and by OK into the
// registry. The settings are filled before Show, since the page takes its first positions from
// them.
TEST_P(FanLimits, TheWarningStaysAtLeastOneAboveTheCritical) {
    const LimitCase& c = GetParam();
    test::SheetRig t;
    t.st().FanWarnBelow = c.warn;
    t.st().FanCriticalBelow = c.critical;
    t.Show(kFan);
    ASSERT_EQ(t.Spin(c.spinner, c.clicks), SheetStep::Done);
    EXPECT_EQ(t.Position(kFan, kWarnSpin), c.warnShown);
    EXPECT_EQ(t.Position(kFan, kCritSpin), c.criticalShown);
    EXPECT_EQ(t.Text(kFan, kWarnField), std::to_string(c.warnShown) + "%");
    EXPECT_EQ(t.Text(kFan, kCritField), std::to_string(c.criticalShown) + "%");
    // What is written must be the corrected pair, including the limit whose spinner was not
    // touched.
    t.Ok();
    EXPECT_EQ(t.Dword("FanWarnBelow"), c.warnShown);
    EXPECT_EQ(t.Dword("FanCriticalBelow"), c.criticalShown);
}

// Which limit gives way depends on the one that is moved. Critical raised from 69 to 70 pushes the
// warning to 71, but the warning lowered from 75 by 30 stops at 61, one above a critical of 60.
// Critical stepped up by 40 ends at 89, which leaves 90 for the warning. In the last case no click
// is made, and the stored 50 still becomes 56 above 55.
INSTANTIATE_TEST_SUITE_P(
    Cases, FanLimits,
    ::testing::Values(LimitCase{.name = "CriticalUpToTheWarningPushesItUp",
                                .warn = 70,
                                .critical = 69,
                                .spinner = kCritSpin,
                                .clicks = 1,
                                .warnShown = 71,
                                .criticalShown = 70},
                      LimitCase{.name = "WarningCannotGoBelowCriticalPlusOne",
                                .warn = 75,
                                .critical = 60,
                                .spinner = kWarnSpin,
                                .clicks = -30,
                                .warnShown = 61,
                                .criticalShown = 60},
                      LimitCase{.name = "CriticalToItsTopLeavesNinety",
                                .warn = 70,
                                .critical = 60,
                                .spinner = kCritSpin,
                                .clicks = 40,
                                .warnShown = 90,
                                .criticalShown = 89},
                      LimitCase{.name = "WarningFallsFreelyAbove",
                                .warn = 70,
                                .critical = 60,
                                .spinner = kWarnSpin,
                                .clicks = -5,
                                .warnShown = 65,
                                .criticalShown = 60},
                      LimitCase{.name = "StoredCriticalAboveTheWarningPushesTheWarning",
                                .warn = 50,
                                .critical = 55,
                                .spinner = kWarnSpin,
                                .clicks = 0,
                                .warnShown = 56,
                                .criticalShown = 55}),
    test::CaseName());

// What is stored back can differ from what was stored, although nothing is typed: OK writes the
// spinner's position times a hundred.
struct SpeedCase {
    const char* name;
    int32_t stored;
    int position;
    const char* shown;
    int32_t storedBack;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class FanNominal : public ::testing::TestWithParam<SpeedCase> {};

// Uses the second fan, so its controls are the first fan's ids plus one: field 1078 and spinner
// 1081.
TEST_P(FanNominal, CountsHundredsOfRpm) {
    const SpeedCase& c = GetParam();
    test::SheetRig t;
    t.st().FanNominal[1] = c.stored;
    t.Show(kFan);
    EXPECT_EQ(t.Position(kFan, 1081), c.position);
    EXPECT_EQ(t.Text(kFan, 1078), c.shown);
    t.Ok();
    EXPECT_EQ(t.st().FanNominal[1], c.storedBack);
    EXPECT_EQ(t.Dword("FanNominal1"), c.storedBack);
}

// The stored speed is divided by 100 and clamped to 0 to 99: 4450 gives 44, and so 4400 when
// stored back. 6553700 gives 65537, whose low word is 1, yet the top is expected; -6553500 gives
// -65535, also with a low word of 1, and must give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FanNominal,
    ::testing::Values(
        SpeedCase{
            .name = "Default", .stored = 4400, .position = 44, .shown = "4400", .storedBack = 4400},
        SpeedCase{.name = "BetweenHundredsIsTheLower",
                  .stored = 4450,
                  .position = 44,
                  .shown = "4400",
                  .storedBack = 4400},
        SpeedCase{.name = "AboveTheTop",
                  .stored = 12345,
                  .position = 99,
                  .shown = "9900",
                  .storedBack = 9900},
        SpeedCase{.name = "Negative", .stored = -250, .position = 0, .shown = "0", .storedBack = 0},
        SpeedCase{.name = "HundredsBeyondSixteenBitsAreTheTop",
                  .stored = 6553700,
                  .position = 99,
                  .shown = "9900",
                  .storedBack = 9900},
        SpeedCase{.name = "FarBelowIsTheBottom",
                  .stored = -6553500,
                  .position = 0,
                  .shown = "0",
                  .storedBack = 0}),
    test::CaseName());

// The setting and the spinner hold the exponent, while the field shows the power of two: 0 shows
// 1, 3 shows 8 and 7 shows 128.
TEST(FanDivisor, PositionThreeShowsEightAndAChipWithSevenGoesTo128) {
    struct Case {
        std::string board;
        int32_t highest;  // the chip's highest divisor exponent
        const char* top;
    } cases[] = {
        {test::Board("chips/lm78-isa.json"), 3, "8"},
        {test::Board("chips/w83782d-isa.json"), 7, "128"},
    };
    for (const Case& c : cases) {
        test::SheetRig t(c.board);
        // Stops here if the board does not give the expected highest exponent, as the checks below
        // depend on it.
        ASSERT_EQ(t.rig.s.profile.maxDivisorIndex, c.highest);
        t.st().FanDivisor[0] = 3;
        t.st().FanDivisor[1] = 0;
        t.Show(kFan);
        EXPECT_EQ(t.Text(kFan, 1085), "8");
        EXPECT_EQ(t.Text(kFan, 1086), "1");
        const ControlState& spinner = t.Control(kFan, 1088);
        EXPECT_EQ(spinner.spinner.low, 0);
        EXPECT_EQ(spinner.spinner.high, c.highest);
        // Ten clicks are more than either range has, so the spinner must stop at the chip's
        // highest exponent. On the first board it is already there and stays at 3.
        ASSERT_EQ(t.Spin(1088, 10), SheetStep::Done);
        EXPECT_EQ(t.Position(kFan, 1088), c.highest);
        EXPECT_EQ(t.Text(kFan, 1085), c.top);
        t.Ok();
        EXPECT_EQ(t.st().FanDivisor[0], c.highest);
        // The registry gets the exponent, such as 7, and not the 128 that the page shows.
        EXPECT_EQ(t.Dword("FanDivisor0"), c.highest);
    }
}

// Two separate rules are listed: the speed controls and the name follow whether the fan is
// present, and the divisor controls follow the divisor count alone.
struct EnableCase {
    const char* name;
    int32_t fanPresent[3];
    int32_t divisorFans;  // ChipProfile.fanDivisorCount
    bool speed[3];        // nominal field, spinner and name of fan n
    bool divisor[3];      // divisor field and spinner of fan n
};

void PrintTo(const EnableCase& c, std::ostream* os) {
    *os << c.name;
}

class FanControls : public ::testing::TestWithParam<EnableCase> {};

TEST_P(FanControls, FollowThePresentFansAndTheDivisorCount) {
    const EnableCase& c = GetParam();
    test::SheetRig t;
    for (int n = 0; n < 3; ++n)
        t.st().fanPresent[n] = c.fanPresent[n];
    // Replaces the count the rig's board gave, before the page is shown and sets its controls by
    // it.
    t.rig.s.profile.fanDivisorCount = c.divisorFans;
    t.Show(kFan);
    // The ids of each kind run on by fan number, so n picks the fan. With a count of 2, fans 0 and
    // 1 can choose a divisor, and field 1087 and spinner 1090 of fan 2 are disabled.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(t.Enabled(kFan, 1077 + n), c.speed[n]) << "speed field of fan " << n;
        EXPECT_EQ(t.Enabled(kFan, 1080 + n), c.speed[n]) << "speed spinner of fan " << n;
        EXPECT_EQ(t.Enabled(kFan, 1097 + n), c.speed[n]) << "name of fan " << n;
        EXPECT_EQ(t.Enabled(kFan, 1085 + n), c.divisor[n]) << "divisor field of fan " << n;
        EXPECT_EQ(t.Enabled(kFan, 1088 + n), c.divisor[n]) << "divisor spinner of fan " << n;
    }
}

// The last two cases keep the rules apart: a missing third fan still has its divisor enabled when
// the count is 3, and with no fans at all a count of 2 enables the first two divisors.
INSTANTIATE_TEST_SUITE_P(
    Cases, FanControls,
    ::testing::Values(
        EnableCase{"ThreeFansThreeDivisors", {1, 1, 1}, 3, {true, true, true}, {true, true, true}},
        EnableCase{"TwoDivisorsFixTheThird", {1, 1, 1}, 2, {true, true, true}, {true, true, false}},
        EnableCase{"NoDivisorChoice", {1, 1, 1}, 0, {true, true, true}, {false, false, false}},
        EnableCase{
            "AnAbsentFanKeepsItsDivisor", {1, 1, 0}, 3, {true, true, false}, {true, true, true}},
        EnableCase{"NoFans", {0, 0, 0}, 2, {false, false, false}, {true, true, false}}),
    test::CaseName());

// The third fan is absent and its divisor fixed, so its controls are all disabled, yet OK must
// write its speed, divisor and name as they were.
TEST(FanPage, DisabledControlsAreStoredAndNamesKeepElevenCharacters) {
    test::SheetRig t;
    t.st().fanPresent[2] = false;
    t.st().FanNominal[2] = 3000;
    t.st().FanDivisor[2] = 2;
    std::strcpy(t.st().FanLabelText[2], "Aux");
    t.rig.s.profile.fanDivisorCount = 2;
    t.Show(kFan);
    EXPECT_EQ(t.sheet().Type(1099, "typed"), SheetStep::Disabled);
    // Thirteen characters are typed, of which the first eleven are stored: "Processor f".
    ASSERT_EQ(t.sheet().Type(1097, "Processor fan"), SheetStep::Done);
    // An empty name is a valid one and is stored as an empty string.
    ASSERT_EQ(t.sheet().Type(1098, ""), SheetStep::Done);
    t.Ok();
    EXPECT_EQ(t.String("FanLabelText0"), "Processor f");
    EXPECT_EQ(t.String("FanLabelText1"), "");
    EXPECT_EQ(t.String("FanLabelText2"), "Aux");
    EXPECT_EQ(t.Dword("FanNominal2"), 3000);
    EXPECT_EQ(t.Dword("FanDivisor2"), 2);
    // Each fan's speed, divisor and name are written together before the next fan's, and the two
    // percentages come last.
    const std::vector<std::string> order = {
        "FanNominal0",   "FanDivisor0",   "FanLabelText0",    "FanNominal1",
        "FanDivisor1",   "FanLabelText1", "FanNominal2",      "FanDivisor2",
        "FanLabelText2", "FanWarnBelow",  "FanCriticalBelow",
    };
    // The Voltage page was shown first (the start page): its writes come first.
    ASSERT_GE(t.WriteOrder().size(), order.size());
    // Only the tail of the write order is compared. The size check before it keeps the start of
    // that tail from falling before the first name.
    EXPECT_EQ(std::vector<std::string>(t.WriteOrder().end() - static_cast<long>(order.size()),
                                       t.WriteOrder().end()),
              order);
}

// A source without fan divisors offers no divisor to choose, whatever the chip's
// profile says.
TEST(FanPage, ASourceWithoutDivisorsDisablesEveryDivisor) {
    test::SheetRig t;
    // The profile alone would enable all three divisors, so finding them disabled shows that the
    // source decides.
    t.rig.s.profile.fanDivisorCount = 3;
    t.rig.s.source = std::make_unique<test::FakeChannelSource>();
    t.Show(kFan);
    for (int n = 0; n < 3; ++n) {
        EXPECT_FALSE(t.Enabled(kFan, 1085 + n)) << "divisor field of fan " << n;
        EXPECT_FALSE(t.Enabled(kFan, 1088 + n)) << "divisor spinner of fan " << n;
    }
}

// A source that is no chip has no divisors: its spinners keep the range of a board
// without a chip, not the profile's, and OK stores the divisors as they were.
TEST(FanPage, ASourceThatIsNoChipKeepsTheDivisorRangeOfABoardWithoutAChip) {
    // A board whose highest exponent is 7 is needed here: with one of 3, the profile's range and
    // the range without a chip would look the same.
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));
    ASSERT_EQ(t.rig.s.profile.maxDivisorIndex, 7);
    // All three lie within 0 to 3, so the narrower range does not clamp them, and each must come
    // back unchanged.
    const int32_t divisors[3] = {0, 2, 3};
    for (int n = 0; n < 3; ++n)
        t.st().FanDivisor[n] = divisors[n];
    // Replaced before Show, so that the page is set up from this source and not from the board's
    // chip.
    t.rig.s.source = std::make_unique<test::FakeChannelSource>();
    t.Show(kFan);
    for (int n = 0; n < 3; ++n) {
        const SpinnerState& spinner = t.Control(kFan, 1088 + n).spinner;
        EXPECT_EQ(spinner.low, 0) << n;
        EXPECT_EQ(spinner.high, 3) << n;
        EXPECT_EQ(spinner.position, divisors[n]) << n;
    }
    // The third fan's field shows 2 to the power of 3, so a fixed divisor is still displayed.
    EXPECT_EQ(t.Text(kFan, 1087), "8");
    t.Ok();
    // OK writes the divisors even though they cannot be chosen here, so the values in the registry
    // must equal the ones set at the start.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(t.Dword("FanDivisor" + std::to_string(n)), divisors[n]) << n;
}

}  // namespace
}  // namespace kelvora
