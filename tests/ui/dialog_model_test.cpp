/*
 * Builds small dialogs from template tables and checks how their in-memory state answers the calls
 * a page makes. Controls are reached by id, or by position in the table through StateAt, and what
 * a call did is read back from the control's state. Spinner positions are set in two ways,
 * SetSpinnerPosition and SendSpinnerPosition, and both are held to clamping the whole 32-bit
 * value, so a range has to be set before its position. Each test makes its own Dialog, so no state
 * passes from one test to another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>

#include "support/test_names.h"
#include "ui/dialog_model.h"

namespace kelvora {
namespace {

// Row order matters: StateAt(0) is the "Name" label, which has no id of its own to be found by.
// Among the radio buttons only 1005 has false after its rectangle, which puts it in the group that
// 1004 begins, while 1006 begins another. The 6 of edit control 1001 does not limit what TypeText
// stores, as 255 characters are read back from it below.
constexpr ControlTemplate kControls[] = {
    {kNoControlId, ControlKind::Label, "Name", {5, 5, 30, 8}, false, 0},
    {1001, ControlKind::Edit, "", {40, 5, 40, 12}, true, 6},
    {1002, ControlKind::Number, "", {40, 20, 35, 12}, true, 0},
    {1003, ControlKind::Spinner, "", {75, 20, 10, 15}, false, 0},
    {1004, ControlKind::Radio, "&Celsius", {5, 40, 40, 8}, true, 0},
    {1005, ControlKind::Radio, "&Fahrenheit", {5, 50, 40, 8}, false, 0},
    {1006, ControlKind::Radio, "Other", {5, 60, 40, 8}, true, 0},
    {1007, ControlKind::List, "", {5, 70, 80, 60}, true, 0},
    {1008, ControlKind::Check, "&Log", {5, 85, 40, 8}, true, 0},
};
constexpr DialogTemplate kPage{125, "Voltage", "MS Sans Serif", 8, 212, 106, kControls};

// The value to set and the steps are 32 bits wide, though the range and the results have 16, so a
// case can ask for 70000 or two thousand million steps. The steps count from the clamped position:
// 1500 becomes 999 first, and one step up then stays there.
struct SpinCase {
    const char* name;
    int16_t low, high;
    int32_t set;
    int32_t steps;
    int16_t afterSet, afterSteps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpinCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class Spinner : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spinner, PositionsAreClampedToTheRangeAndStepsStopAtItsEnds) {
    const SpinCase& c = GetParam();
    Dialog d(kPage);
    // The range comes first because a position is clamped against the range in force when it is
    // set.
    d.SetSpinnerRange(1003, c.low, c.high);
    d.SetSpinnerPosition(1003, c.set);
    EXPECT_EQ(d.SpinnerPosition(1003), c.afterSet);
    // Steps go towards the high end, which in a reversed range means smaller numbers: from 50 in
    // 100 to 0, three steps up give 47.
    d.StepSpinner(1003, c.steps);
    EXPECT_EQ(d.SpinnerPosition(1003), c.afterSteps);
}

// In the reversed range, 60 steps down from 100 would reach 160, so the position stays at the low
// end, 100. In the negative range, -5 less 200 is -205 and stops at -99. The last case crosses the
// whole 16-bit range in one call, from -32768 to 32767.
INSTANTIATE_TEST_SUITE_P(Cases, Spinner,
                         ::testing::Values(SpinCase{.name = "Inside",
                                                    .low = 0,
                                                    .high = 999,
                                                    .set = 330,
                                                    .steps = 5,
                                                    .afterSet = 330,
                                                    .afterSteps = 335},
                                           SpinCase{.name = "AboveIsTheTop",
                                                    .low = 0,
                                                    .high = 999,
                                                    .set = 1500,
                                                    .steps = 1,
                                                    .afterSet = 999,
                                                    .afterSteps = 999},
                                           SpinCase{.name = "BelowIsTheBottom",
                                                    .low = 10,
                                                    .high = 89,
                                                    .set = 3,
                                                    .steps = -1,
                                                    .afterSet = 10,
                                                    .afterSteps = 10},
                                           SpinCase{.name = "WideValueIsClampedNotWrapped",
                                                    .low = 0,
                                                    .high = 99,
                                                    .set = 70000,
                                                    .steps = -1,
                                                    .afterSet = 99,
                                                    .afterSteps = 98},
                                           SpinCase{.name = "NegativeRange",
                                                    .low = -99,
                                                    .high = 99,
                                                    .set = -5,
                                                    .steps = -200,
                                                    .afterSet = -5,
                                                    .afterSteps = -99},
                                           SpinCase{.name = "ReversedRangeUpMovesDown",
                                                    .low = 100,
                                                    .high = 0,
                                                    .set = 50,
                                                    .steps = 3,
                                                    .afterSet = 50,
                                                    .afterSteps = 47},
                                           SpinCase{.name = "ReversedRangeClamps",
                                                    .low = 100,
                                                    .high = 0,
                                                    .set = 150,
                                                    .steps = -60,
                                                    .afterSet = 100,
                                                    .afterSteps = 100},
                                           SpinCase{.name = "WholeSixteenBits",
                                                    .low = -32768,
                                                    .high = 32767,
                                                    .set = -40000,
                                                    .steps = 2000000000,
                                                    .afterSet = -32768,
                                                    .afterSteps = 32767}),
                         test::CaseName());

// Here the range is 32 bits wide as well, so that a limit that does not fit 16 bits can be sent.
struct WordCase {
    const char* name;
    int32_t low, high;
    int32_t value;
    int16_t position;
};

void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name;
}

class SpinnerMessage : public ::testing::TestWithParam<WordCase> {};

// A page's position message clamps the value to the control's range before it is
// held in 16 bits, so a value beyond the range shows at the range's nearer end
// whatever its low word; the range itself is cut to 16 bits.
TEST_P(SpinnerMessage, TheValueIsClampedToTheRangeBeforeItIsCutTo16Bits) {
    const WordCase& c = GetParam();
    Dialog d(kPage);
    d.SendSpinnerRange(1003, c.low, c.high);
    d.SendSpinnerPosition(1003, c.value);
    EXPECT_EQ(d.SpinnerPosition(1003), c.position);
}

// Several values are chosen so that their low word alone would give another answer. 0x10000 + 165
// is 65701, whose low word 165 lies inside 0 to 999, yet the top is expected; 0xFFFF would read as
// -1 inside -99 to 99, yet gives 99. The limit 0x10007 is itself cut to 7, and 5 still fits below
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinnerMessage,
    ::testing::Values(
        WordCase{.name = "Inside", .low = 0, .high = 999, .value = 165, .position = 165},
        WordCase{.name = "AboveTheRangeStill16Bits",
                 .low = 0,
                 .high = 999,
                 .value = 1500,
                 .position = 999},
        WordCase{.name = "LowWordInsideTheRangeIsTheTop",
                 .low = 0,
                 .high = 999,
                 .value = 0x10000 + 165,
                 .position = 999},
        WordCase{.name = "LowWordAboveTheRangeIsTheTop",
                 .low = 0,
                 .high = 99,
                 .value = 70000,
                 .position = 99},
        WordCase{.name = "LowWordNegativeIsTheTop",
                 .low = 0,
                 .high = 999,
                 .value = 40000,
                 .position = 999},
        WordCase{.name = "FarBelowWithALowWordInsideIsTheBottom",
                 .low = 0,
                 .high = 999,
                 .value = -0x10000 + 165,
                 .position = 0},
        WordCase{.name = "MinusOneIsBelow", .low = 0, .high = 999, .value = -1, .position = 0},
        WordCase{
            .name = "IndefiniteIsZero", .low = 0, .high = 999, .value = INT32_MIN, .position = 0},
        WordCase{.name = "NegativeRangeKeepsItsSign",
                 .low = -99,
                 .high = 99,
                 .value = -1,
                 .position = -1},
        WordCase{.name = "LowWordMinusOneAboveTheRangeIsTheTop",
                 .low = -99,
                 .high = 99,
                 .value = 0xFFFF,
                 .position = 99},
        WordCase{
            .name = "LargestIsTheTop", .low = 0, .high = 999, .value = INT32_MAX, .position = 999},
        WordCase{.name = "RangeCutToo", .low = 0, .high = 0x10007, .value = 5, .position = 5}),
    test::CaseName());

// The upper half is dropped and bit 15 becomes the sign: 70000 - 65536 is 4464, and 32768 turns
// into -32768. The extremes show that the sign of the whole value has no say: INT32_MIN has a low
// word of 0, and INT32_MAX one of 0xFFFF, which is -1.
TEST(Signed16, IsTheLowWordTakenAsSigned) {
    const std::pair<int32_t, int16_t> cases[] = {
        {0, 0},        {32767, 32767}, {32768, -32768}, {65535, -1},    {65536, 0},
        {70000, 4464}, {-1, -1},       {-65536, 0},     {INT32_MIN, 0}, {INT32_MAX, -1},
    };
    for (const auto& [value, word] : cases)
        EXPECT_EQ(Signed16(value), word) << value;
}

// A plain test whose suite shares its name with the fixture above but does not use it; the
// parameterised cases run under Cases/Spinner.
TEST(Spinner, TheRangeIsSetBeforeThePositionAndDoesNotMoveIt) {
    Dialog d(kPage);
    d.SetSpinnerRange(1003, 0, 999);
    d.SetSpinnerPosition(1003, 500);
    d.SetSpinnerRange(1003, 0, 99);
    // The old position now lies outside the new range of 0 to 99 and stays there. It is brought to
    // 99 only when a position is set again, so narrowing a range calls for setting the position
    // afterwards.
    EXPECT_EQ(d.SpinnerPosition(1003), 500);
    d.SetSpinnerPosition(1003, 500);
    EXPECT_EQ(d.SpinnerPosition(1003), 99);
}

// The capacity counts the terminating zero, so 6 leaves room for the five characters of "Vccp2".
struct ReadCase {
    const char* typed;
    size_t capacity;
    const char* read;
};

// Capacity is counted in bytes: of the three code page bytes in the last case, a capacity of 3
// takes two and the zero. A capacity of 1 gives an empty string, not an unterminated one.
TEST(EditField, APageReadsAtMostItsCapacityLessOne) {
    const std::string longName(300, 'x');
    const ReadCase cases[] = {
        {"Vccp2", 6, "Vccp2"}, {"Vccp2x", 6, "Vccp2"},          {"", 6, ""},
        {"abc", 1, ""},        {"\xB0\xB5\x80", 3, "\xB0\xB5"},
    };
    for (const ReadCase& c : cases) {
        Dialog d(kPage);
        d.TypeText(1001, c.typed);
        // Filled beforehand, so that a read which wrote nothing, not even the terminating zero,
        // would fail the comparison with an empty text.
        char out[16] = "untouched";
        EXPECT_EQ(d.ReadText(1001, out, c.capacity), std::strlen(c.read)) << c.typed;
        EXPECT_STREQ(out, c.read) << c.typed;
    }
    // A text longer than the control holds is cut at 255 bytes.
    Dialog d(kPage);
    d.TypeText(1001, longName.c_str());
    // Larger than the text that was typed, so the cut at 255 comes from the control and not from
    // this buffer.
    char out[512];
    EXPECT_EQ(d.ReadText(1001, out, sizeof out), 255u);
    EXPECT_EQ(std::string(out), std::string(255, 'x'));
    // With a capacity of 0 there is no room even for the terminating zero, so the buffer must stay
    // as it was.
    char none[1] = {'z'};
    EXPECT_EQ(d.ReadText(1001, none, 0), 0u);
    EXPECT_EQ(none[0], 'z');
}

TEST(Radio, CheckingOneClearsOnlyTheOthersOfItsGroup) {
    Dialog d(kPage);
    // 1006 is checked before 1004, so that clearing too much, beyond the group of 1004, would
    // show.
    d.CheckRadio(1006);
    d.CheckRadio(1004);
    EXPECT_TRUE(d.Checked(1004));
    EXPECT_FALSE(d.Checked(1005));
    EXPECT_TRUE(d.Checked(1006));  // a group of its own
    d.CheckRadio(1005);
    EXPECT_FALSE(d.Checked(1004));
    EXPECT_TRUE(d.Checked(1005));
    EXPECT_TRUE(d.Checked(1006));
}

TEST(List, EntriesKeepTheirCodesAndASelectionOutsideTheListIsNone) {
    Dialog d(kPage);
    d.AddListEntry(1007, 0x10, "Chip 1");
    d.AddListEntry(1007, 0x36, "ADM1021 (6)");
    int32_t code = 0;
    // The selection is an index and the code is what the entry carries: index 1 is the second
    // entry, with code 0x36.
    d.SelectListEntry(1007, 1);
    ASSERT_TRUE(SelectedCode(d.Find(1007)->list, code));
    EXPECT_EQ(code, 0x36);
    // With two entries the valid indexes are 0 and 1, so 2 is the first one past the end. Each
    // such index is kept as -1, not clamped to the nearest entry as a spinner's position would be.
    for (const int outside : {2, -1, -7}) {
        d.SelectListEntry(1007, outside);
        EXPECT_EQ(d.Find(1007)->list.selected, -1) << outside;
        EXPECT_FALSE(SelectedCode(d.Find(1007)->list, code)) << outside;
    }
    d.Reset();
    // The template gives no entries, so a list has to be filled again after a reset.
    EXPECT_TRUE(d.Find(1007)->list.entries.empty());
}

TEST(Dialog, AMissingIdChangesNothingAndIsNotFound) {
    Dialog d(kPage);
    // Moves this text away from the template's "&Log", so that the last check would also notice a
    // control put back to its template.
    d.SetText(1008, "&Log it");
    // Summed over all controls, because a call with a missing id might touch any of them.
    uint32_t revisions = 0;
    for (size_t i = 0; i < d.Count(); ++i)
        revisions += d.StateAt(i).revision;
    // The label in row 0 carries kNoControlId, yet that id must not find it; otherwise the calls
    // below would change the first control without an id. 1009 is one past the last id in the
    // table.
    for (const int id : {kNoControlId, 999, 1009}) {
        d.SetText(id, "changed");
        d.SetChecked(id, true);
        d.SetEnabled(id, false);
        d.SetIcon(id, 130);
        d.SetSpinnerPosition(id, 5);
        EXPECT_EQ(d.Find(id), nullptr) << id;
        EXPECT_FALSE(d.Checked(id));
    }
    uint32_t after = 0;
    for (size_t i = 0; i < d.Count(); ++i)
        after += d.StateAt(i).revision;
    EXPECT_EQ(after, revisions);
    EXPECT_STREQ(d.StateAt(0).text.c_str(), "Name");
    EXPECT_STREQ(d.Find(1008)->text.c_str(), "&Log it");
}

TEST(Dialog, TheRevisionMovesOnlyWhenWhatIsShownChanges) {
    Dialog d(kPage);
    // A reference into the dialog, so the later checks see each change without looking the control
    // up again.
    const ControlState& check = *d.Find(1008);
    const uint32_t start = check.revision;
    // These three calls set what the template already gives: unchecked, enabled and "&Log". The
    // revision therefore stays.
    d.SetChecked(1008, false);
    d.SetEnabled(1008, true);
    d.SetText(1008, "&Log");
    EXPECT_EQ(check.revision, start);
    d.SetChecked(1008, true);
    EXPECT_EQ(check.revision, start + 1);
    d.FormatText(1008, "%.1f", 104.0);
    EXPECT_EQ(check.revision, start + 2);
    EXPECT_STREQ(check.text.c_str(), "104.0");
    // The comparison is made on the formatted text: 104.04 prints as "104.0" again, so a change
    // too small to show does not count.
    d.FormatText(1008, "%.1f", 104.04);
    EXPECT_EQ(check.revision, start + 2);
}

TEST(Dialog, AnIconStaticShowsTheIconItsTemplateNames) {
    // The last value of the first row is its icon, 102. The second row leaves it out and so starts
    // with 0.
    static constexpr ControlTemplate controls[] = {
        {kNoControlId, ControlKind::Icon, "", {5, 10, 20, 20}, false, 0, kStylePlain, 102},
        {1000, ControlKind::Icon, "", {40, 10, 20, 20}},
    };
    static constexpr DialogTemplate about{103, "About", "MS Sans Serif", 8, 212, 106, controls};
    Dialog d(about);
    EXPECT_EQ(d.StateAt(0).icon, 102);
    EXPECT_EQ(d.StateAt(1).icon, 0);
    d.SetIcon(1000, 130);
    // Puts back the template's icon, not an empty one for all: 1000 falls from 130 to 0 while the
    // first control keeps 102.
    d.Reset();
    EXPECT_EQ(d.StateAt(0).icon, 102);
    EXPECT_EQ(d.StateAt(1).icon, 0);
    ASSERT_NE(d.FindTemplate(1000), nullptr);
    EXPECT_EQ(d.FindTemplate(1000)->kind, ControlKind::Icon);
    // Row 0 has this id, but the id means that there is none, so a template search must not match
    // it either.
    EXPECT_EQ(d.FindTemplate(kNoControlId), nullptr);
}

// The text, the check and the enabled state are each moved off the template's value first, so that
// a field left out of Reset would fail its own check.
TEST(Dialog, ResetRestoresTheTemplate) {
    Dialog d(kPage);
    d.SetText(1004, "changed");
    d.SetChecked(1004, true);
    d.SetEnabled(1004, false);
    d.Reset();
    EXPECT_STREQ(d.Find(1004)->text.c_str(), "&Celsius");
    EXPECT_FALSE(d.Find(1004)->checked);
    EXPECT_TRUE(d.Find(1004)->enabled);
}

// The table is kept by hand: a kind added to the enumeration is not tested until it gets a row
// here.
TEST(ControlKind, NamesOfTheDumps) {
    const std::pair<ControlKind, const char*> names[] = {
        {ControlKind::Label, "label"},   {ControlKind::Title, "title"},
        {ControlKind::Text, "text"},     {ControlKind::Line, "line"},
        {ControlKind::Number, "number"}, {ControlKind::Spinner, "spinner"},
        {ControlKind::Edit, "edit"},     {ControlKind::List, "list"},
        {ControlKind::Check, "check"},   {ControlKind::Radio, "radio"},
        {ControlKind::Button, "button"}, {ControlKind::Icon, "icon"},
        {ControlKind::Lamp, "lamp"},
    };
    for (const auto& [kind, name] : names)
        EXPECT_STREQ(ControlKindName(kind), name);
}

}  // namespace
}  // namespace kelvora
