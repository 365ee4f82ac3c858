// The Display page: the icon's temperatures and their swap interval, the unit, and
// the tooltip's temperatures and fans.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "icon_picture.h"
#include "sheet_rig.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::kDisplay;

// The stored value is a char going in and a byte coming back, because the registry keeps the unit
// as binary data.
struct UnitCase {
    const char* name;
    char stored;
    bool celsius, fahrenheit;  // the radio buttons after initialisation
    int click;                 // the radio button the user clicks, 0 none
    uint8_t storedBack;
};

void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.name;
}

class DisplayUnit : public ::testing::TestWithParam<UnitCase> {};

// Loads a unit, clicks a button if the row asks for it, and presses Ok. The result is checked in
// the registry and in the running settings, since Ok has to update both.
TEST_P(DisplayUnit, IsOneOfTwoRadioButtonsStoredAsItsLetter) {
    const UnitCase& c = GetParam();
    test::SheetRig t;
    t.st().TempUnits = c.stored;
    t.Show(kDisplay);
    EXPECT_EQ(t.Checked(kDisplay, 1121), c.celsius);
    EXPECT_EQ(t.Checked(kDisplay, 1122), c.fahrenheit);
    if (c.click != 0) {
        ASSERT_EQ(t.sheet().Click(c.click), SheetStep::Done);
    }
    t.Ok();
    // Comparing whole vectors also checks the length: exactly one byte is stored, with no
    // terminator.
    EXPECT_EQ(t.Bytes("TempUnits"), std::vector<uint8_t>{c.storedBack});
    EXPECT_EQ(t.rig.registry.values["TempUnits"].type, kRegBinary);
    EXPECT_EQ(static_cast<uint8_t>(t.st().TempUnits), c.storedBack);
}

// 0x43 and 0x46 are the ASCII codes of C and F. In the last row neither button is checked, and Ok
// alone turns the stored K into F.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayUnit,
    ::testing::Values(UnitCase{"CelsiusKept", 'C', true, false, 0, 0x43},
                      UnitCase{"FahrenheitChosen", 'C', true, false, 1122, 0x46},
                      UnitCase{"CelsiusChosen", 'F', false, true, 1121, 0x43},
                      UnitCase{"OtherByteChecksNeitherAndStoresF", 'K', false, false, 0, 0x46}),
    test::CaseName());

// Each temperature name appears twice, once among the status icon boxes and once among the tooltip
// boxes, 8 ids further on. The fan name "Pump" must not reach box 1129, which keeps its own
// caption.
TEST(DisplayPage, NamesTemperaturesThreeAndFourAndKeepsTheFanCaptions) {
    test::SheetRig t;
    std::strcpy(t.st().TempLabel3, "Chipset");
    std::strcpy(t.st().TempLabel4, "Case");
    std::strcpy(t.st().FanLabelText[0], "Pump");
    t.Show(kDisplay);
    EXPECT_EQ(t.Text(kDisplay, 1119), "Chipset");
    EXPECT_EQ(t.Text(kDisplay, 1127), "Chipset");
    EXPECT_EQ(t.Text(kDisplay, 1120), "Case");
    EXPECT_EQ(t.Text(kDisplay, 1128), "Case");
    EXPECT_EQ(t.Text(kDisplay, 1117), "Motherboard");
    EXPECT_EQ(t.Text(kDisplay, 1129), "Fan &1");
}

// Ok writes the clamped number even when the user touched nothing: a stored 15 is shown as 10 and
// goes back as 10. Each case has its own rig, so one Ok cannot affect the next case.
TEST(DisplayPage, SwapIntervalIsClampedToOneToTen) {
    const std::pair<int32_t, const char*> cases[] = {{2, "2"}, {15, "10"}, {0, "1"}, {-3, "1"}};
    for (const auto& [stored, shown] : cases) {
        test::SheetRig t;
        t.st().TempSwapInterval = stored;
        t.Show(kDisplay);
        EXPECT_EQ(t.Text(kDisplay, 1123), shown) << stored;
        t.Ok();
        EXPECT_EQ(t.Dword("TempSwapInterval"), std::stoi(shown)) << stored;
    }
}

TEST(DisplayPage, ChecksFollowTheSettingsAndOkWritesThemInOrder) {
    test::SheetRig t;
    // The icon and tooltip patterns differ, so boxes wired to the wrong array would show up.
    const int32_t icon[4] = {1, 0, 1, 0}, tip[4] = {0, 1, 1, 0}, fanTip[3] = {1, 0, 1};
    for (int n = 0; n < 4; ++n) {
        t.st().TempStatusIcon[n] = icon[n];
        t.st().TempToolTip[n] = tip[n];
    }
    for (int n = 0; n < 3; ++n)
        t.st().FanToolTip[n] = fanTip[n];
    t.Show(kDisplay);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(t.Checked(kDisplay, 1117 + n), icon[n] != 0) << n;
        EXPECT_EQ(t.Checked(kDisplay, 1125 + n), tip[n] != 0) << n;
    }
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(t.Checked(kDisplay, 1129 + n), fanTip[n] != 0) << n;
    // A click toggles a box. Both boxes start cleared, so the two values checked at the end must
    // be 1.
    ASSERT_EQ(t.sheet().Click(1130), SheetStep::Done);
    ASSERT_EQ(t.sheet().Click(1125), SheetStep::Done);
    // Drops what was recorded before, so that the order below holds only the writes made by Ok.
    t.rig.registry.Clear();
    ASSERT_EQ(t.sheet().Ok(t.rig.s), SheetStep::Done);
    // Skips the nine writes that come before this page's own. The number has to follow if the
    // values stored ahead of this page change.
    const std::vector<std::string> order(t.WriteOrder().begin() + 9, t.WriteOrder().end());
    EXPECT_EQ(order,
              (std::vector<std::string>{
                  "TempStatusIcon0", "TempToolTip0", "TempStatusIcon1", "TempToolTip1",
                  "TempStatusIcon2", "TempToolTip2", "TempStatusIcon3", "TempToolTip3",
                  "FanToolTip0", "FanToolTip1", "FanToolTip2", "TempSwapInterval", "TempUnits"}));
    EXPECT_EQ(t.Dword("FanToolTip1"), 1);
    EXPECT_EQ(t.Dword("TempToolTip0"), 1);
}

// With every status-icon box cleared the registry gets four 0s, while in this run
// temperature 1 is shown in the icon all the same.
TEST(DisplayPage, AllStatusIconBoxesClearedStillShowTemperatureOne) {
    // Temperatures 1 and 2 read 38 and 45.5 degrees, shown as 38 and 46.
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));
    t.st().TempUnits = 'C';
    for (int n = 0; n < 4; ++n)
        t.st().TempStatusIcon[n] = n == 1 ? 1 : 0;  // the icon shows temperature 2
    // Lets the icon be drawn from the new settings before the sheet opens, so that the change to
    // 38 at the end is a real one.
    t.rig.Tick();
    ASSERT_EQ(test::ShownNumber(t.rig.frontEnd.shown), "46");
    t.Show(kDisplay);
    // Clears the only box that was checked, which leaves all four empty.
    ASSERT_EQ(t.sheet().Click(1118), SheetStep::Done);
    for (int n = 0; n < 4; ++n)
        ASSERT_FALSE(t.Checked(kDisplay, 1117 + n)) << n;
    t.Ok();
    EXPECT_FALSE(t.sheet().IsOpen());
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(t.Dword("TempStatusIcon" + std::to_string(n)), 0) << n;
    // The running settings and the registry differ here: the registry has 0 for temperature 1
    // while memory has 1.
    EXPECT_EQ(t.st().TempStatusIcon[0], 1);
    for (int tick = 0; tick < 15; ++tick)  // past the next turn of the icon
        t.rig.Tick();
    EXPECT_EQ(test::ShownNumber(t.rig.frontEnd.shown), "38");
}

}  // namespace
}  // namespace kelvora
