// The Voltage page: nominal voltages in hundredths on 16-bit spinners, the two
// channel names, the warning band kept inside the critical one, rows of absent
// channels disabled, and what OK writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "sheet_rig.h"
#include "support/fake_channel_source.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::kVoltage;

// Each threshold has a text field and a spinner: the field shows the percentage as text, the
// spinner holds the number behind it.
constexpr int kWarnField = 1064, kWarnSpin = 1065, kCritField = 1066, kCritSpin = 1067;

// warn and critical are the settings before the page opens, and may break the page's rules. clicks
// is signed, negative meaning down; 0 leaves the spinner alone, so such a case tests loading only.
struct BandCase {
    const char* name;
    int32_t warn, critical;  // stored
    int spinner, clicks;
    int warnShown, criticalShown;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class VoltageBands : public ::testing::TestWithParam<BandCase> {};

// Follows the two thresholds from the settings into the page, through the clicks, and out to the
// registry on OK. Spinner and text are both checked, as a threshold moved by the other one's
// spinner has to update its own text too.
TEST_P(VoltageBands, TheWarningStaysBelowTheCritical) {
    const BandCase& c = GetParam();
    test::SheetRig t;
    // Stored before Open, since the page takes its starting positions from the settings.
    t.st().VoltWarnThreshold = c.warn;
    t.st().VoltCriticalThreshold = c.critical;
    t.Open();
    // A click that is pushed back still reports Done; the limit shows in the position, not in the
    // step's result.
    ASSERT_EQ(t.Spin(c.spinner, c.clicks), SheetStep::Done);
    EXPECT_EQ(t.Position(kVoltage, kWarnSpin), c.warnShown);
    EXPECT_EQ(t.Position(kVoltage, kCritSpin), c.criticalShown);
    EXPECT_EQ(t.Text(kVoltage, kWarnField), std::to_string(c.warnShown) + "%");
    EXPECT_EQ(t.Text(kVoltage, kCritField), std::to_string(c.criticalShown) + "%");
    t.Ok();
    // OK writes what the page shows, so a stored pair that was corrected on loading is replaced by
    // the corrected one even without a click.
    EXPECT_EQ(t.Dword("VoltWarnThreshold"), c.warnShown);
    EXPECT_EQ(t.Dword("VoltCriticalThreshold"), c.criticalShown);
}

// The critical threshold runs from 2 to 50 and the warning from 1 to one below it. With 19 and 20,
// a warning click up would reach 20 and is set back to 19, while a critical click down gives 19
// and takes the warning to 18. Thirty clicks down from 20 stop at 2 with the warning at 1, and 45
// plus 9 stops at 50. Stored values obey the same rules: 30 and 30 open as 29 and 30, 0 and 99 as
// 1 and 50.
INSTANTIATE_TEST_SUITE_P(Cases, VoltageBands,
                         ::testing::Values(BandCase{.name = "WarningUpToTheCriticalIsPushedBack",
                                                    .warn = 19,
                                                    .critical = 20,
                                                    .spinner = kWarnSpin,
                                                    .clicks = 1,
                                                    .warnShown = 19,
                                                    .criticalShown = 20},
                                           BandCase{.name = "CriticalDownDragsTheWarning",
                                                    .warn = 19,
                                                    .critical = 20,
                                                    .spinner = kCritSpin,
                                                    .clicks = -1,
                                                    .warnShown = 18,
                                                    .criticalShown = 19},
                                           BandCase{.name = "CriticalToItsBottomLeavesOneAndTwo",
                                                    .warn = 10,
                                                    .critical = 20,
                                                    .spinner = kCritSpin,
                                                    .clicks = -30,
                                                    .warnShown = 1,
                                                    .criticalShown = 2},
                                           BandCase{.name = "AtTwoTheWarningCannotRise",
                                                    .warn = 1,
                                                    .critical = 2,
                                                    .spinner = kWarnSpin,
                                                    .clicks = 1,
                                                    .warnShown = 1,
                                                    .criticalShown = 2},
                                           BandCase{.name = "AtTwoTheWarningCannotFall",
                                                    .warn = 1,
                                                    .critical = 2,
                                                    .spinner = kWarnSpin,
                                                    .clicks = -1,
                                                    .warnShown = 1,
                                                    .criticalShown = 2},
                                           BandCase{.name = "WarningRisesFreelyBelow",
                                                    .warn = 10,
                                                    .critical = 20,
                                                    .spinner = kWarnSpin,
                                                    .clicks = 5,
                                                    .warnShown = 15,
                                                    .criticalShown = 20},
                                           BandCase{.name = "CriticalRisesToFifty",
                                                    .warn = 10,
                                                    .critical = 45,
                                                    .spinner = kCritSpin,
                                                    .clicks = 9,
                                                    .warnShown = 10,
                                                    .criticalShown = 50},
                                           BandCase{
                                               .name = "StoredWarningAtTheCriticalIsShownBelowIt",
                                               .warn = 30,
                                               .critical = 30,
                                               .spinner = kWarnSpin,
                                               .clicks = 0,
                                               .warnShown = 29,
                                               .criticalShown = 30},
                                           BandCase{.name = "StoredOutsideTheRangesAreClamped",
                                                    .warn = 0,
                                                    .critical = 99,
                                                    .spinner = kWarnSpin,
                                                    .clicks = 0,
                                                    .warnShown = 1,
                                                    .criticalShown = 50}),
                         test::CaseName());

// stored is the voltage in the settings, position the expected spinner value in hundredths, and
// shown the same value as text with two decimals.
struct NominalCase {
    const char* name;
    double stored;
    int position;
    const char* shown;
};

void PrintTo(const NominalCase& c, std::ostream* os) {
    *os << c.name;
}

class NominalVoltage : public ::testing::TestWithParam<NominalCase> {};

// The spinner counts hundredths: the stored voltage x 100 rounded and clamped to 0
// to 999 (a value beyond the range is shown at its nearer end, whatever its low 16
// bits); OK stores the position x 0.01.
TEST_P(NominalVoltage, IsRoundedToHundredthsOnA16BitSpinner) {
    const NominalCase& c = GetParam();
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));
    t.st().VoltNominal[0] = c.stored;
    t.Open();
    EXPECT_EQ(t.Position(kVoltage, 1059), c.position);
    EXPECT_EQ(t.Text(kVoltage, 1054), c.shown);
    t.Ok();
    // The expected value is computed as position x 0.01 because the doubles are compared exactly.
    // A decimal literal such as 1.65 may differ from that product in its last bit.
    EXPECT_EQ(t.st().VoltNominal[0], c.position * 0.01);
    EXPECT_EQ(t.Double("VoltNominal0"), c.position * 0.01);
}

// 1.6451 x 100 is 164.51 and rounds to 165, while 1.644 gives 164.4 and stays at 164. 655.37 and
// 655.40 come to 65537 and 65540, whose low 16 bits are 1 and 4; cutting the number to 16 bits
// before clamping would show 0.01 and 0.04 instead of 9.99. 1e12 and infinity do the same for a
// conversion to a 32-bit integer, and not-a-number has to end at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NominalVoltage,
    ::testing::Values(
        NominalCase{.name = "CoreVoltage", .stored = 1.65, .position = 165, .shown = "1.65"},
        NominalCase{
            .name = "HalfAHundredthRoundsUp", .stored = 1.6451, .position = 165, .shown = "1.65"},
        NominalCase{
            .name = "BelowHalfRoundsDown", .stored = 1.644, .position = 164, .shown = "1.64"},
        NominalCase{.name = "Zero", .stored = 0.0, .position = 0, .shown = "0.00"},
        NominalCase{.name = "RoundsUpToTheTop", .stored = 9.995, .position = 999, .shown = "9.99"},
        NominalCase{
            .name = "AboveTheTopIsTheTop", .stored = 12.0, .position = 999, .shown = "9.99"},
        NominalCase{.name = "BeyondSixteenBitsIsTheTop",
                    .stored = 655.37,
                    .position = 999,
                    .shown = "9.99"},
        NominalCase{.name = "LowWordInsideTheRangeIsTheTop",
                    .stored = 655.40,
                    .position = 999,
                    .shown = "9.99"},
        NominalCase{.name = "NegativeIsTheBottom", .stored = -0.5, .position = 0, .shown = "0.00"},
        NominalCase{.name = "NotANumberIsZero",
                    .stored = std::numeric_limits<double>::quiet_NaN(),
                    .position = 0,
                    .shown = "0.00"},
        NominalCase{.name = "BeyondThirtyTwoBitsIsTheTop",
                    .stored = 1e12,
                    .position = 999,
                    .shown = "9.99"},
        NominalCase{.name = "FarBelowIsTheBottom", .stored = -1e12, .position = 0, .shown = "0.00"},
        NominalCase{.name = "InfinityIsTheTop",
                    .stored = std::numeric_limits<double>::infinity(),
                    .position = 999,
                    .shown = "9.99"}),
    test::CaseName());

// The five voltages all differ, so a row wired to a neighbour's setting shows up as a wrong text
// or a wrong stored value.
TEST(NominalVoltages, EachRowShowsItsOwnSettingAndStepsByAHundredth) {
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));
    const double stored[5] = {1.5, 2.8, 2.5, 3.3, 3.05};
    for (int i = 0; i < 5; ++i)
        t.st().VoltNominal[i] = stored[i];
    t.Open();
    // Row i has its field at 1054 + i and its spinner at 1059 + i, so 1060 is row 1 and 1063 is
    // row 4. Three clicks up take 280 to 283, and five down take 305 to 300.
    ASSERT_EQ(t.Spin(1060, 3), SheetStep::Done);
    ASSERT_EQ(t.Spin(1063, -5), SheetStep::Done);
    const char* shown[5] = {"1.50", "2.83", "2.50", "3.30", "3.00"};
    const int positions[5] = {150, 283, 250, 330, 300};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.Text(kVoltage, 1054 + i), shown[i]) << i;
    t.Ok();
    // The three rows that were not clicked are checked as well. Both the live settings and the
    // registry have to hold the new values after OK.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.st().VoltNominal[i], positions[i] * 0.01) << i;
        EXPECT_EQ(t.Double("VoltNominal" + std::to_string(i)), positions[i] * 0.01) << i;
    }
}

// What is typed is UTF-8 while the settings hold single-byte text, so the two strings differ in
// bytes as soon as a character lies outside ASCII.
struct NameCase {
    const char* name;
    const char* typedUtf8;
    const char* stored;  // code page 1252
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class VoltageName : public ::testing::TestWithParam<NameCase> {};

// The same text goes into both name fields, which must treat it alike. Typing too much still
// reports Done: the surplus is dropped and the step is not refused.
TEST_P(VoltageName, KeepsAtMostFiveCharacters) {
    const NameCase& c = GetParam();
    test::SheetRig t;
    t.Open();
    ASSERT_EQ(t.sheet().Type(1132, c.typedUtf8), SheetStep::Done);
    ASSERT_EQ(t.sheet().Type(1133, c.typedUtf8), SheetStep::Done);
    t.Ok();
    EXPECT_STREQ(t.st().VoltLabel1, c.stored);
    EXPECT_STREQ(t.st().VoltLabel2, c.stored);
    EXPECT_EQ(t.String("VoltLabel1"), c.stored);
    EXPECT_EQ(t.String("VoltLabel2"), c.stored);
    EXPECT_STREQ(t.st().VoltNames[1], c.stored);  // the names table follows the field
}

// NameCase keeps just the pointer from c_str(), so the string needs static storage to outlive the
// parameter list. A temporary would leave the case with a dangling pointer by the time it runs.
const std::string kLongName(300, 'V');

INSTANTIATE_TEST_SUITE_P(
    Cases, VoltageName,
    ::testing::Values(NameCase{"Five", "+2.5V", "+2.5V"},
                      NameCase{"SixLosesTheLast", "Vccp2x", "Vccp2"}, NameCase{"Empty", "", ""},
                      NameCase{"ThreeHundred", kLongName.c_str(), "VVVVV"},
                      NameCase{"CharactersNotBytes", "\u00B0V\u00E9\u00E9\u00E9\u00E9",
                               "\xB0V\xE9\xE9\xE9"},
                      NameCase{"OutsideTheCodePage", "V\u0142\u4E2Dx", "V??x"}),
    test::CaseName());

// The way in, from settings to fields. The two names differ so that swapped fields are noticed,
// and the second has exactly the five characters allowed.
TEST(VoltageNames, TheFieldsShowTheStoredNames) {
    test::SheetRig t;
    std::strcpy(t.st().VoltLabel1, "Vtt");
    std::strcpy(t.st().VoltLabel2, "+5Vsb");
    t.Open();
    EXPECT_EQ(t.Text(kVoltage, 1132), "Vtt");
    EXPECT_EQ(t.Text(kVoltage, 1133), "+5Vsb");
}

struct RowsCase {
    const char* name;
    std::string board;
    bool enabled[5];  // Vccp1, VoltLabel1, VoltLabel2, +3.3V, Vbat rows
};

void PrintTo(const RowsCase& c, std::ostream* os) {
    *os << c.name;
}

class VoltageRowsOfAbsentChannels : public ::testing::TestWithParam<RowsCase> {};

TEST_P(VoltageRowsOfAbsentChannels, DisableTheirRowsButStillStoreThem) {
    const RowsCase& c = GetParam();
    test::SheetRig t(c.board);
    // Gives the last row a known start, 330 hundredths, from which the stored result at the end
    // can be told to have moved or not.
    t.st().VoltNominal[4] = 3.3;
    t.Open();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.Enabled(kVoltage, 1054 + i), c.enabled[i]) << "field of row " << i;
        EXPECT_EQ(t.Enabled(kVoltage, 1059 + i), c.enabled[i]) << "spinner of row " << i;
    }
    // The name fields stay enabled on all three boards, including the one where no voltage row is.
    EXPECT_TRUE(t.Enabled(kVoltage, 1132));
    EXPECT_TRUE(t.Enabled(kVoltage, 1133));
    // A disabled spinner takes no clicks, and its value is stored all the same.
    const SheetStep step = t.Spin(1063, 1);
    // Row 4 serves as the probe because the boards differ there: its spinner accepts the click on
    // one of them and reports Disabled on the other two.
    EXPECT_EQ(step, c.enabled[4] ? SheetStep::Done : SheetStep::Disabled);
    t.Ok();
    // With the row enabled, 330 plus one click is stored as 331 hundredths. With it disabled the
    // click has no effect, and 330 is written, so a setting is not lost when its channel is
    // absent.
    EXPECT_EQ(t.Double("VoltNominal4"), (c.enabled[4] ? 331 : 330) * 0.01);
}

// The flags follow the row order, field and spinner together: the LM78 board lacks rows 2 and 4,
// the bare board lacks all five, and the W83782D board has the full set.
INSTANTIATE_TEST_SUITE_P(Boards, VoltageRowsOfAbsentChannels,
                         ::testing::Values(RowsCase{"NoChipNoVoltages",
                                                    test::kBareBoard,
                                                    {false, false, false, false, false}},
                                           RowsCase{"Lm78HasNoAltChannelNorVbat",
                                                    test::Board("chips/lm78-isa.json"),
                                                    {true, true, false, true, false}},
                                           RowsCase{"W83782dHasThemAll",
                                                    test::Board("chips/w83782d-isa.json"),
                                                    {true, true, true, true, true}}),
                         test::CaseName());

// Nothing is edited between Open and OK, so the list shows that unchanged values are written too.
// It is compared as a whole: a missing, extra or reordered write fails.
TEST(VoltagePage, OkWritesEveryValueItShowsInItsOrder) {
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));
    t.Open();
    t.Ok();
    const std::vector<std::string> order = {
        "VoltNominal0", "VoltNominal1",      "VoltNominal2",
        "VoltNominal3", "VoltNominal4",      "VoltLabel1",
        "VoltLabel2",   "VoltWarnThreshold", "VoltCriticalThreshold",
    };
    EXPECT_EQ(t.WriteOrder(), order);
    // Three value types are in use: a nominal voltage is stored as the eight bytes of a double in
    // a binary value, a name as a string, and a threshold as a DWORD. Changing one would affect
    // how settings already in a registry are read.
    EXPECT_EQ(t.Bytes("VoltNominal0").size(), 8u);
    EXPECT_EQ(t.rig.registry.values["VoltNominal0"].type, kRegBinary);
    EXPECT_EQ(t.rig.registry.values["VoltLabel1"].type, kRegSz);
    EXPECT_EQ(t.rig.registry.values["VoltWarnThreshold"].type, kRegDword);
}

// The rows follow the source's channels, not the chip's profile: the fake has no
// voltage, so every nominal row is disabled on a board whose chip has them all.
TEST(VoltagePage, ASourceWithoutVoltagesDisablesEveryNominalRow) {
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));
    // The source is replaced before the page is shown, so the rows are set up from the replacement
    // and not from the one the board came with.
    t.rig.s.source = std::make_unique<test::FakeChannelSource>();
    t.Show(kVoltage);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(t.Enabled(kVoltage, 1054 + i)) << "field of row " << i;
        EXPECT_FALSE(t.Enabled(kVoltage, 1059 + i)) << "spinner of row " << i;
    }
    // The names are not tied to a channel being present, so their fields stay open to typing even
    // when the source offers no voltage.
    EXPECT_TRUE(t.Enabled(kVoltage, 1132));
    EXPECT_TRUE(t.Enabled(kVoltage, 1133));
}

}  // namespace
}  // namespace kelvora
