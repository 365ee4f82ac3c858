// The Adjustment page: whole-degree offsets on spinners that count from 1 to 199,
// shown with their sign, and the board's voltage correction, none selected for a
// code outside the list.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sheet_rig.h"
#include "support/fake_channel_source.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::kAdjustment;

// One offset followed from the settings through the spinner and back. The position is the offset
// plus 100, so -99 to +99 becomes 1 to 199.
struct OffsetCase {
    const char* name;
    int32_t stored;
    // Signed number of spinner steps, negative for down; 0 leaves the spinner where the stored
    // value put it.
    int clicks;
    int position;
    const char* shown;
    // Expected after OK. It differs from the stored value when the user spins or when that value
    // lies outside -99 to +99.
    int32_t storedBack;
};

// Makes a failing case show its name in place of the bytes of the struct.
void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << c.name;
}

class TemperatureOffset : public ::testing::TestWithParam<OffsetCase> {};

// Sets the offset, opens the page, spins, then presses OK. FiveDownFromZero starts at position
// 100, goes to 95, shows "-5" and stores -5.
TEST_P(TemperatureOffset, IsShownWithItsSignAndStoredInDegrees) {
    const OffsetCase& c = GetParam();
    test::SheetRig t;
    // Set before the page is shown, since the spinner's starting position is expected to come from
    // it.
    t.st().TempOffset[2] = c.stored;
    t.Show(kAdjustment);
    // Spinning against the end of the range still counts as done: from -99, three steps down leave
    // the position at 1.
    ASSERT_EQ(t.Spin(1076, c.clicks), SheetStep::Done);
    EXPECT_EQ(t.Position(kAdjustment, 1076), c.position);
    EXPECT_EQ(t.Text(kAdjustment, 1072), c.shown);
    t.Ok();
    EXPECT_EQ(t.st().TempOffset[2], c.storedBack);
    // The same value is checked in the settings and under its stored name, so a change that
    // reaches just one of them fails.
    EXPECT_EQ(t.Dword("TempOffset2"), c.storedBack);
}

// The large values pin the order of the arithmetic. 65536 + 7 and -65536 + 7 both have 7 in their
// low 16 bits, so narrowing before limiting would show "+7" for each, and adding 100 to INT32_MAX
// before limiting would overflow. Values out of range are also written back limited, 150 as 99,
// although the user touched nothing.
INSTANTIATE_TEST_SUITE_P(Cases, TemperatureOffset,
                         ::testing::Values(OffsetCase{.name = "ZeroIsPlusZero",
                                                      .stored = 0,
                                                      .clicks = 0,
                                                      .position = 100,
                                                      .shown = "+0",
                                                      .storedBack = 0},
                                           OffsetCase{.name = "FiveDownFromZero",
                                                      .stored = 0,
                                                      .clicks = -5,
                                                      .position = 95,
                                                      .shown = "-5",
                                                      .storedBack = -5},
                                           OffsetCase{.name = "Twelve",
                                                      .stored = 12,
                                                      .clicks = 0,
                                                      .position = 112,
                                                      .shown = "+12",
                                                      .storedBack = 12},
                                           OffsetCase{.name = "StoredAsTwosComplement",
                                                      .stored = -10,
                                                      .clicks = 0,
                                                      .position = 90,
                                                      .shown = "-10",
                                                      .storedBack = -10},
                                           OffsetCase{.name = "TheBottomIsMinus99",
                                                      .stored = -99,
                                                      .clicks = -3,
                                                      .position = 1,
                                                      .shown = "-99",
                                                      .storedBack = -99},
                                           OffsetCase{.name = "AboveTheRangeIsPlus99",
                                                      .stored = 150,
                                                      .clicks = 0,
                                                      .position = 199,
                                                      .shown = "+99",
                                                      .storedBack = 99},
                                           OffsetCase{.name = "BeyondSixteenBitsIsPlus99",
                                                      .stored = 65536 + 7,
                                                      .clicks = 0,
                                                      .position = 199,
                                                      .shown = "+99",
                                                      .storedBack = 99},
                                           OffsetCase{.name = "LargestIsPlus99",
                                                      .stored = INT32_MAX,
                                                      .clicks = 0,
                                                      .position = 199,
                                                      .shown = "+99",
                                                      .storedBack = 99},
                                           OffsetCase{.name = "FarBelowIsMinus99",
                                                      .stored = -65536 + 7,
                                                      .clicks = 0,
                                                      .position = 1,
                                                      .shown = "-99",
                                                      .storedBack = -99}),
                         test::CaseName());

// One voltage correction code followed from the settings through the list and back. Unlike an
// offset, a code outside the list is not brought into range.
struct CorrectionCase {
    const char* name;
    int32_t stored;
    int selected;  // the list's selection after initialisation
    int chosen;    // the entry the user picks, or -1 for none
    // Equals the stored code when nothing is picked, even if the list could not show it.
    int32_t storedBack;
};

void PrintTo(const CorrectionCase& c, std::ostream* os) {
    *os << c.name;
}

class VoltageCorrection : public ::testing::TestWithParam<CorrectionCase> {};

// The case of 9 is the one to watch: the list has no such code and selects nothing, and OK must
// write 9 back, not the -1 that marks the empty selection.
TEST_P(VoltageCorrection, SelectsTheStoredCodeOrNothing) {
    const CorrectionCase& c = GetParam();
    test::SheetRig t;
    t.st().VoltDivider = c.stored;
    t.Show(kAdjustment);
    EXPECT_EQ(t.Control(kAdjustment, 1127).list.selected, c.selected);
    // With -1 the list is left alone, which tests that OK by itself does not alter the code.
    if (c.chosen >= 0) {
        ASSERT_EQ(t.sheet().Select(1127, c.chosen), SheetStep::Done);
    }
    t.Ok();
    EXPECT_EQ(t.st().VoltDivider, c.storedBack);
    EXPECT_EQ(t.Dword("VoltDivider"), c.storedBack);
}

// The codes run from 0 to 7, so 7 is the last that selects an entry and 9 lies outside.
// PickingAnEntryStoresItsCode starts from that empty selection and shows that a pick replaces the
// unknown code with 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoltageCorrection,
    ::testing::Values(
        CorrectionCase{.name = "Normal", .stored = 0, .selected = 0, .chosen = -1, .storedBack = 0},
        CorrectionCase{.name = "QdiBx1", .stored = 7, .selected = 7, .chosen = -1, .storedBack = 7},
        CorrectionCase{.name = "NineByHandSelectsNothingAndIsKept",
                       .stored = 9,
                       .selected = -1,
                       .chosen = -1,
                       .storedBack = 9},
        CorrectionCase{.name = "MinusOneStaysMinusOne",
                       .stored = -1,
                       .selected = -1,
                       .chosen = -1,
                       .storedBack = -1},
        CorrectionCase{.name = "PickingAnEntryStoresItsCode",
                       .stored = 9,
                       .selected = -1,
                       .chosen = 3,
                       .storedBack = 3}),
    test::CaseName());

// Covers what the page shows without any input, then the order in which OK writes its values.
TEST(AdjustmentPage, ListsTheCorrectionsAndNamesTheChannelsAndWritesInOrder) {
    test::SheetRig t;
    // The labels are filled in before the page is shown; the two texts checked further down are
    // expected to carry them.
    std::strcpy(t.st().TempLabel3, "Chipset");
    std::strcpy(t.st().TempLabel4, "Case");
    t.Show(kAdjustment);
    std::vector<std::string> texts;
    std::vector<int32_t> codes;
    for (const ListEntry& e : t.Control(kAdjustment, 1127).list.entries) {
        texts.push_back(e.text);
        codes.push_back(e.code);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Normal", "Winbond", "Tekram", "Abit KA7", "FIC AZ-11",
                                        "PC-Chips M590", "PC-Chips M599", "QDI BX1"}));
    // Each code equals its entry's place in the list, which is why the cases above can use one
    // number for both the selection and the stored code.
    EXPECT_EQ(codes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(t.Text(kAdjustment, 1083), "Chipset");
    EXPECT_EQ(t.Text(kAdjustment, 1084), "Case");
    EXPECT_EQ(t.Text(kAdjustment, 1070), "+0");
    t.Ok();
    // Only the end of the write order is compared, so values written ahead of these five do not
    // matter; the four offsets must come in index order with the correction last.
    const std::vector<std::string> tail = {"TempOffset0", "TempOffset1", "TempOffset2",
                                           "TempOffset3", "VoltDivider"};
    const std::vector<std::string>& written = t.WriteOrder();
    // Has to stop the test when it fails: with fewer names than the tail, the iterator below would
    // point before the start of the vector.
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(
        std::vector<std::string>(written.end() - static_cast<long>(tail.size()), written.end()),
        tail);
}

// The board corrections rework a chip's raw inputs: a source that is no chip offers
// none to choose, and OK keeps the stored one.
TEST(AdjustmentPage, ASourceThatIsNoChipOffersNoCorrectionAndKeepsTheStoredOne) {
    test::SheetRig t;
    t.st().VoltDivider = 3;
    // Replaced before the page is shown, so that the page is set up for a source that is no chip.
    t.rig.s.source = std::make_unique<test::FakeChannelSource>();
    t.Show(kAdjustment);
    EXPECT_FALSE(t.Enabled(kAdjustment, 1127));
    // The list is disabled but still shows the stored code, it is not emptied.
    EXPECT_EQ(t.Control(kAdjustment, 1127).list.selected, 3);
    // The attempt to pick entry 0 is turned down, so the 3 found after OK is the stored code and
    // not a result of the pick.
    EXPECT_EQ(t.sheet().Select(1127, 0), SheetStep::Disabled);
    t.Ok();
    EXPECT_EQ(t.Dword("VoltDivider"), 3);
}

}  // namespace
}  // namespace kelvora
