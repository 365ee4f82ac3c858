/*
 * Follows the main window from its dialog template through opening, refreshing and clicking to
 * closing, and checks the controls, the settings, the alarm state and the registry along the way.
 * A test prepares the settings, the chip profile or the source in a DesktopRig, calls Start, which
 * runs the first monitor cycle, and opens the window with kCommandOpen; the controls are then read
 * through Controls(). Control ids are a first id plus the channel: voltages have check boxes from
 * 1010, values from 1019 and lamps from 1042, temperatures 1028, 1032 and 1051, fans 1036, 1039
 * and 1055. Later cycles come from RunToMs, which moves the clock through the 5-second timer, or
 * from a direct OnTimer call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "desktop_rig.h"
#include "support/fake_channel_source.h"
#include "support/test_names.h"
#include "support/work_dir.h"
#include "ui/icons.h"
#include "ui/main_window.h"
#include "ui/main_window_template.h"
#include "ui/render/dialog_json.h"

namespace kelvora {
namespace {

bool SameRect(const DialogRect& a, const DialogRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Returns the first control with that id, or nullptr. It is of no use for kNoControlId, which
// several controls share; the test of the unnamed controls collects them itself.
const ControlTemplate* FindTemplate(int id) {
    for (const ControlTemplate& c : MainWindowTemplate().controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

struct TemplateCase {
    int id;
    ControlKind kind;
    const char* text;
    DialogRect rect;
    bool groupStart;
};

// Takes the ends of each column and some rows between. Rows are 15 units apart, so voltage channel
// 3 sits at 20 + 3 * 15 = 65 and channel 8 at 140; the fans start at 95 and reach 125.
TEST(MainWindowTemplate, ControlsAsTheDialogResourceLaysThemOut) {
    // "\xB0" and "C" are separate literals because C is a hex digit and would otherwise be taken
    // into the escape. The empty texts belong to controls that are filled when the window is open.
    const TemplateCase cases[] = {
        {1010, ControlKind::Check, "Vccp1", {10, 20, 40, 8}, true},
        {1013, ControlKind::Check, "+3.3V", {10, 65, 40, 8}, false},
        {1016, ControlKind::Check, "-5V", {10, 110, 40, 8}, false},
        {1018, ControlKind::Check, "Vbat", {10, 140, 40, 8}, false},
        {1019, ControlKind::Text, "", {55, 20, 20, 8}, false},
        {1027, ControlKind::Text, "", {55, 140, 20, 8}, false},
        {1042, ControlKind::Lamp, "", {80, 20, 20, 20}, false},
        {1050, ControlKind::Lamp, "", {80, 140, 20, 20}, false},
        {1099,
         ControlKind::Title,
         "Temperature/\xB0"
         "C",
         {100, 5, 55, 8},
         false},
        {1028, ControlKind::Check, "&Motherboard", {105, 20, 55, 8}, true},
        {1031, ControlKind::Check, "", {105, 65, 55, 8}, false},
        {1032, ControlKind::Text, "", {160, 20, 20, 8}, false},
        {1035, ControlKind::Text, "", {160, 65, 20, 8}, false},
        {1051, ControlKind::Lamp, "", {185, 20, 20, 20}, false},
        {1054, ControlKind::Lamp, "", {185, 65, 20, 20}, false},
        {1036, ControlKind::Check, "", {105, 95, 43, 8}, true},
        {1038, ControlKind::Check, "", {105, 125, 43, 8}, false},
        {1039, ControlKind::Text, "", {155, 95, 25, 8}, false},
        {1041, ControlKind::Text, "", {155, 125, 25, 8}, false},
        {1055, ControlKind::Lamp, "", {185, 95, 20, 20}, false},
        {1057, ControlKind::Lamp, "", {185, 125, 20, 20}, false},
        {1085, ControlKind::Button, "P&roperties", {130, 140, 45, 15}, false},
    };
    for (const TemplateCase& c : cases) {
        // Fatal on a missing id, since the checks below dereference the pointer.
        const ControlTemplate* t = FindTemplate(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->kind, c.kind) << c.id;
        EXPECT_STREQ(t->text, c.text) << c.id;
        EXPECT_TRUE(SameRect(t->rect, c.rect)) << c.id;
        EXPECT_EQ(t->groupStart, c.groupStart) << c.id;
    }
}

// These controls have no id of their own, so only their order in the template tells them apart.
// The temperature title is not among them: it has id 1099, under which its text is changed with
// the unit.
TEST(MainWindowTemplate, UnnamedTitlesAndLinesInGroupOrder) {
    const TemplateCase expected[] = {
        {kNoControlId, ControlKind::Title, "Voltage/V", {5, 5, 35, 8}, false},
        {kNoControlId, ControlKind::Line, "", {45, 10, 50, 1}, false},
        {kNoControlId, ControlKind::Line, "", {155, 10, 45, 1}, false},
        {kNoControlId, ControlKind::Title, "Fan Speed/RPM", {100, 80, 60, 8}, false},
        {kNoControlId, ControlKind::Line, "", {159, 85, 36, 1}, false},
    };
    std::vector<const ControlTemplate*> unnamed;
    for (const ControlTemplate& c : MainWindowTemplate().controls) {
        if (c.id == kNoControlId)
            unnamed.push_back(&c);
    }
    // Has to stop the test on a mismatch, because the loop indexes `expected` by the position in
    // `unnamed`.
    ASSERT_EQ(unnamed.size(), std::size(expected));
    for (size_t i = 0; i < unnamed.size(); ++i) {
        EXPECT_EQ(unnamed[i]->kind, expected[i].kind) << i;
        EXPECT_STREQ(unnamed[i]->text, expected[i].text) << i;
        EXPECT_TRUE(SameRect(unnamed[i]->rect, expected[i].rect)) << i;
    }
}

TEST(MainWindowTemplate, DialogSizeCaptionFontAndEveryIdOnce) {
    const DialogTemplate& t = MainWindowTemplate();
    EXPECT_EQ(t.id, 110);
    EXPECT_STREQ(t.caption, "Kelvora");
    EXPECT_STREQ(t.fontName, "MS Sans Serif");
    EXPECT_EQ(t.fontPoints, 8);
    EXPECT_EQ(t.width, 207);
    EXPECT_EQ(t.height, 159);
    // 16 channels of three controls, three titles, three lines, the button.
    EXPECT_EQ(t.controls.size(), 55u);
    std::set<int> ids, groupStarts;
    for (const ControlTemplate& c : t.controls) {
        if (c.id != kNoControlId) {
            // insert() reports false in `second` for an id that is already in the set, which
            // catches a control id used twice.
            EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        }
        if (c.groupStart)
            groupStarts.insert(c.id);
    }
    // 55 controls less the five unnamed ones: 48 for the channels, the temperature title and the
    // button.
    EXPECT_EQ(ids.size(), 50u);
    // The first check box of the voltages, the temperatures and the fans.
    EXPECT_EQ(groupStarts, (std::set<int>{1010, 1028, 1036}));
}

// A chip with every input: the tests take inputs away.
void EveryInput(ChipProfile& p) {
    // A slot is the index of the channel's reading in values.volt, and -1 means the chip has no
    // such input. +3.3V, +5V and +12V have no slot field: they depend on voltCount, and +12V on
    // has12V as well.
    p.voltCount = 7;
    p.has12V = 1;
    p.slotVccp1 = 0;
    p.slotVccp2 = 1;
    p.slotAlt = 7;
    p.slotMinus5 = 6;
    p.slotMinus12 = 5;
    p.slotVbat = 8;
}

// `disabled` counts channels in window order: 0 Vccp1, 1 and 2 the two labelled ones, 3 to 5
// +3.3V, +5V and +12V, 6 and 7 -5V and -12V, 8 Vbat. These are not the slot numbers; -12V is
// channel 7 but slot 5.
struct AbsentCase {
    const char* name;
    std::function<void(ChipProfile&)> takeAway;
    std::set<int> disabled;  // voltage channels
};

// GoogleTest finds this by its signature and prints the case name in a failure message; without it
// the struct would be shown as raw bytes.
void PrintTo(const AbsentCase& c, std::ostream* os) {
    *os << c.name;
}

class AbsentChannels : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(AbsentChannels, CreationDisablesTheirCheckBoxAndValueButNotTheLamp) {
    const AbsentCase& c = GetParam();
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    EveryInput(rig.s.profile);
    c.takeAway(rig.s.profile);
    // Every input reads a plausible value, so a channel found disabled owes that to the profile
    // and not to a reading of 0.
    for (int i = 0; i < 9; ++i)
        rig.s.values.volt[i] = 1.5;
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    for (int ch = 0; ch < 9; ++ch) {
        const bool enabled = c.disabled.count(ch) == 0;
        EXPECT_EQ(d.Find(1010 + ch)->enabled, enabled) << ch;
        EXPECT_EQ(d.Find(1019 + ch)->enabled, enabled) << ch;
        // The lamp stays enabled for an absent channel too; it is its grey icon that shows there
        // is nothing to watch.
        EXPECT_TRUE(d.Find(1042 + ch)->enabled) << ch;
    }
}

// voltCount 0 takes away only channels 3 to 5. The other six go by their slots, which EveryInput
// has filled, and stay enabled.
INSTANTIATE_TEST_SUITE_P(
    Chips, AbsentChannels,
    ::testing::Values(
        AbsentCase{"EveryInput", [](ChipProfile&) {}, {}},
        AbsentCase{"NoVbat", [](ChipProfile& p) { p.slotVbat = -1; }, {8}},
        AbsentCase{"NoVccp2NoAlt", [](ChipProfile& p) { p.slotVccp2 = p.slotAlt = -1; }, {1, 2}},
        AbsentCase{
            "NoNegativeInputs", [](ChipProfile& p) { p.slotMinus5 = p.slotMinus12 = -1; }, {6, 7}},
        AbsentCase{"No12V", [](ChipProfile& p) { p.has12V = 0; }, {5}},
        AbsentCase{"NoVoltageInputs", [](ChipProfile& p) { p.voltCount = 0; }, {3, 4, 5}}),
    test::CaseName());

// The window asks the source which channels it has, not the chip's profile.
TEST(MainWindowCreation, ASourceWithoutVoltagesDisablesAndUnchecksEveryVoltageChannel) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    // The profile claims every input and the settings check every channel, so a window that went
    // by either of them would show enabled, checked boxes here.
    EveryInput(rig.s.profile);
    rig.s.source = std::make_unique<test::FakeChannelSource>();
    for (int& c : rig.s.settings.CheckVolt)
        c = 1;
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    for (int ch = 0; ch < 9; ++ch) {
        EXPECT_FALSE(d.Find(1010 + ch)->enabled) << ch;
        EXPECT_FALSE(d.Find(1010 + ch)->checked) << ch;
        EXPECT_FALSE(d.Find(1019 + ch)->enabled) << ch;
    }
}

TEST(MainWindowCreation, AbsentMinus5IsDisabledButItsLampStaysGrey) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    EveryInput(rig.s.profile);
    rig.s.profile.slotMinus5 = -1;
    // Checked in the settings although the input is missing, so that the unchecked box below is a
    // result of the program's work and not of the default.
    rig.s.settings.CheckVolt[6] = 1;
    rig.Start();  // the limits uncheck the absent channel
    rig.window.OnCommand(kCommandOpen);
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    // Channel 6 throughout: check box 1010 + 6, value 1019 + 6 and lamp 1042 + 6.
    EXPECT_FALSE(d.Find(1016)->enabled);
    EXPECT_FALSE(d.Find(1025)->enabled);
    EXPECT_FALSE(d.Find(1016)->checked);
    EXPECT_TRUE(d.Find(1048)->enabled);
    EXPECT_EQ(d.Find(1048)->icon, 130);
}

TEST(MainWindowRefresh, ATemperatureWithoutSourceIsDisabledUncheckedAndItsCheckCleared) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    Settings& st = rig.s.settings;
    // Sensor code 0 stands for no source. With it the check is cleared in the settings themselves,
    // not just hidden in the window, while the -1 below leaves its check alone.
    st.TempSensor[1] = 0;
    st.CheckTemp[1] = 1;
    st.TempSensor[2] = -1;  // confirmed with no entry selected: not 0, so kept
    st.CheckTemp[2] = 1;
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    EXPECT_EQ(st.CheckTemp[1], 0);
    EXPECT_FALSE(d.Find(1029)->checked);
    EXPECT_FALSE(d.Find(1029)->enabled);
    EXPECT_FALSE(d.Find(1033)->enabled);
    EXPECT_EQ(d.Find(1052)->icon, 130);
    EXPECT_EQ(st.CheckTemp[2], 1);
    EXPECT_TRUE(d.Find(1030)->enabled);
    EXPECT_TRUE(d.Find(1030)->checked);
    EXPECT_TRUE(d.Find(1028)->enabled);  // temperature 1 has the chip as its source
}

// Another source's temperatures are there when the source has an input for them,
// whatever source codes the settings hold: the fake has temperatures 1 and 2 only.
TEST(MainWindowRefresh, ASourceThatIsNoChipEnablesTheTemperaturesItHas) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    Settings& st = rig.s.settings;
    rig.s.source = std::make_unique<test::FakeChannelSource>();
    // The codes say the opposite of what the source has, for all four channels: 0 where there is
    // an input, a chip code where there is none. Going by the codes would therefore fail on every
    // row.
    const int32_t codes[4] = {0, 0, 0x10, 0x11};
    for (int i = 0; i < 4; ++i) {
        st.TempSensor[i] = codes[i];
        st.CheckTemp[i] = 1;
    }
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    const bool has[4] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.Find(1028 + i)->enabled, has[i]) << i;
        EXPECT_EQ(d.Find(1032 + i)->enabled, has[i]) << i;
        EXPECT_EQ(d.Find(1028 + i)->checked, has[i]) << i;
        // The setting follows the box: a check on a temperature this source lacks is gone from
        // CheckTemp as well.
        EXPECT_EQ(st.CheckTemp[i], has[i] ? 1 : 0) << i;
    }
}

struct UnitCase {
    char units;
    const char* title;
    const char* value;
};

// The reading is 40.0 C throughout, and 40 * 9 / 5 + 32 gives the 104.0 of the other two rows. The
// title shows the stored unit letter as it is, even the K under which the value is Fahrenheit.
TEST(MainWindowRefresh, TheTemperatureTitleCarriesTheUnitAndValuesAreConverted) {
    const UnitCase cases[] = {
        {'C',
         "Temperature/\xB0"
         "C",
         "40.0"},
        {'F',
         "Temperature/\xB0"
         "F",
         "104.0"},
        {'K',
         "Temperature/\xB0"
         "K",
         "104.0"},  // any unit but C shows Fahrenheit
    };
    for (const UnitCase& c : cases) {
        // A new rig for each unit, so no window, setting or count carries over from the row
        // before.
        test::ScopedWorkDir dir;
        test::DesktopRig rig;
        rig.s.settings.TempUnits = c.units;
        rig.SetTemperature(40.0);
        rig.Start();
        rig.window.OnCommand(kCommandOpen);
        const Dialog& d = rig.frontEnd.mainWindow.Controls();
        EXPECT_STREQ(d.Find(1099)->text.c_str(), c.title) << c.units;
        EXPECT_STREQ(d.Find(1032)->text.c_str(), c.value) << c.units;
        EXPECT_EQ(d.Find(1051)->icon, 133);  // 40 C is inside the 50 C limit in any unit
    }
}

// Voltages are shown with two decimals (3.344 as "3.34"), temperatures with one (-3.26 as "-3.3")
// and fans as whole numbers.
TEST(MainWindowRefresh, NamesValuesAndTheFansThatAreThere) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    Settings& st = rig.s.settings;
    EveryInput(rig.s.profile);
    std::strcpy(st.VoltLabel1, "Vtt");
    std::strcpy(st.VoltLabel2, "+5Vsb");
    // The first name, "MB", is expected nowhere: box 1028 keeps the template's "&Motherboard", and
    // the names go into the other three boxes.
    static const char* kNames[4] = {"MB", "CPU", "Aux1", "T\xB0x"};
    for (int i = 0; i < 4; ++i)
        st.TempNames[i] = kNames[i];
    std::strcpy(st.FanLabelText[0], "CPU");
    std::strcpy(st.FanLabelText[1], "Chassis");
    std::strcpy(st.FanLabelText[2], "Aux");
    // An absent fan still shows its name. Its check box and value are disabled and its lamp is
    // not, the same as for an absent voltage.
    st.fanPresent[2] = false;
    // Indexed by slot, while the controls go by channel: slot 2 appears in 1019 + 3 = 1022 and
    // slot 5, the one EveryInput gives to -12V, in 1019 + 7 = 1026.
    rig.s.values.volt[2] = 3.344;  // +3.3V
    rig.s.values.volt[5] = -12.1;  // -12V
    rig.s.values.rpm[0] = 4321;
    rig.SetTemperature(-3.26);
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    const std::pair<int, const char*> texts[] = {
        {1011, "Vtt"},  {1012, "+5Vsb"},  {1028, "&Motherboard"}, {1029, "CPU"},
        {1030, "Aux1"}, {1031, "T\xB0x"}, {1036, "CPU"},          {1037, "Chassis"},
        {1038, "Aux"},  {1022, "3.34"},   {1026, "-12.10"},       {1039, "4321"},
        {1040, "0"},    {1032, "-3.3"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_STREQ(d.Find(id)->text.c_str(), text) << id;
    EXPECT_FALSE(d.Find(1038)->enabled);
    EXPECT_FALSE(d.Find(1041)->enabled);
    EXPECT_TRUE(d.Find(1057)->enabled);
    EXPECT_TRUE(d.Find(1037)->enabled);
}

struct LampCase {
    int32_t checked, inWarning, blinkPhase;
    int lamp;
};

// The checks come in this order: an unchecked channel is grey whatever its warning state, a
// checked one without a warning is green in either blink phase, and only a checked one in warning
// looks at the phase, 131 for 1 and 132 for 0. Any value other than 0 counts as checked, as 7 and
// -1 show.
TEST(MainWindowLamps, GreyUncheckedGreenCheckedRedInWarningByBlinkPhase) {
    const LampCase cases[] = {
        {0, 0, 0, 130}, {0, 1, 1, 130}, {1, 0, 0, 133}, {1, 0, 1, 133},
        {1, 1, 1, 131}, {1, 1, 0, 132}, {7, 1, 1, 131}, {-1, 0, 0, 133},
    };
    for (const LampCase& c : cases) {
        EXPECT_EQ(LampFor(c.checked, c.inWarning, c.blinkPhase), c.lamp)
            << c.checked << c.inWarning << c.blinkPhase;
    }
}

TEST(MainWindowLamps, AWarningLampAlternatesBrightAndDarkWithEveryTick) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    // Above the 50 C limit, so the lamp of temperature 1 is one of the two red ones at each tick.
    rig.SetTemperature(55.0);
    rig.Start();
    rig.RunToMs(5000);
    rig.window.OnCommand(kCommandOpen);
    std::vector<int> lamps, phases;
    for (int i = 0; i < 4; ++i) {
        rig.Tick();
        lamps.push_back(rig.frontEnd.mainWindow.Controls().Find(1051)->icon);
        phases.push_back(rig.s.alarm.blinkPhase);
    }
    // The expected icons are worked out from the phases that were recorded, so the test does not
    // depend on the phase the first tick happens to meet.
    std::vector<int> expected;
    for (const int phase : phases)
        expected.push_back(phase == 1 ? 131 : 132);
    EXPECT_EQ(lamps, expected);
    // Needed beside the comparison above, which a phase that never changed would pass too.
    EXPECT_NE(phases[0], phases[1]);
    EXPECT_NE(phases[1], phases[2]);
}

// check1 and check7 are the settings of channel 1 and of -12V before the click on clickedChannel,
// after1 and after7 what they must be behind it.
struct PairCase {
    const char* name;
    int32_t voltCount;
    int32_t check1, check7;
    int clickedChannel;
    int32_t after1, after7;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedInput : public ::testing::TestWithParam<PairCase> {};

// With six inputs the two channels use the same one. The click first inverts its own setting; if
// both are then set, channel 1 wins only when it was the box clicked, and otherwise it is the one
// cleared. With seven inputs there is no conflict and nothing is cleared.
TEST_P(SharedInput, WithSixInputsChannel1AndMinus12AreNeverBothChecked) {
    const PairCase& c = GetParam();
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    EveryInput(rig.s.profile);
    rig.s.profile.voltCount = c.voltCount;
    rig.Start();
    Settings& st = rig.s.settings;
    st.CheckVolt[1] = c.check1;
    st.CheckVolt[7] = c.check7;
    rig.window.OnCommand(kCommandOpen);
    rig.frontEnd.mainWindow.OnCommand(rig.s, 1010 + c.clickedChannel);
    EXPECT_EQ(st.CheckVolt[1], c.after1);
    EXPECT_EQ(st.CheckVolt[7], c.after7);
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    // The boxes have to follow at the same click, including the one the user did not touch.
    EXPECT_EQ(d.Find(1011)->checked, c.after1 != 0);
    EXPECT_EQ(d.Find(1017)->checked, c.after7 != 0);
}

// AnyOtherBoxClearsChannel1 starts with both set and clicks Vccp1: channel 1 goes to 0 and -12V
// keeps its stored 5, which is not turned into 1. UncheckingLeavesBothClear shows that the other
// channel is not checked in exchange.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SharedInput,
    ::testing::Values(PairCase{"CheckingChannel1ClearsMinus12", 6, 0, 1, 1, 1, 0},
                      PairCase{"CheckingMinus12ClearsChannel1", 6, 1, 0, 7, 0, 1},
                      PairCase{"AnyOtherBoxClearsChannel1", 6, 1, 5, 0, 0, 5},
                      PairCase{"UncheckingLeavesBothClear", 6, 1, 0, 1, 0, 0},
                      PairCase{"SevenInputsAllowBoth", 7, 1, 0, 7, 1, 1}),
    test::CaseName());

// A click stores the logical opposite of the setting, so 7 becomes 0 and the next click gives 1,
// not the old 7.
TEST(MainWindowClicks, TheSettingIsInvertedNotTheBoxState) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    Settings& st = rig.s.settings;
    st.CheckFan[1] = 7;  // stored by hand
    rig.window.OnCommand(kCommandOpen);
    MainWindow& w = rig.frontEnd.mainWindow;
    w.OnCommand(rig.s, 1037);
    EXPECT_EQ(st.CheckFan[1], 0);
    EXPECT_FALSE(w.Controls().Checked(1037));
    w.OnCommand(rig.s, 1037);
    EXPECT_EQ(st.CheckFan[1], 1);
    EXPECT_TRUE(w.Controls().Checked(1037));
    // The lamp is right at once, without waiting for the next monitor cycle.
    EXPECT_EQ(w.Controls().Find(1056)->icon, 133);
}

TEST(MainWindowClicks, AClickEvaluatesTheStatesButCountsNoCycle) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.SetTemperature(55.0);
    rig.Start();
    // Counted by the cycle that Start runs. The count must stand at 1 through the clicks below.
    ASSERT_EQ(rig.s.alarm.warningCount, 1);
    rig.window.OnCommand(kCommandOpen);
    MainWindow& w = rig.frontEnd.mainWindow;
    // Two clicks on the same box leave its setting as it was, but each one runs an evaluation, and
    // the trace below must hold two lines with the count unchanged.
    w.OnCommand(rig.s, 1013);
    w.OnCommand(rig.s, 1013);
    EXPECT_EQ(rig.s.alarm.warningCount, 1);
    EXPECT_EQ(rig.trace.Count("cycle evaluation warningCount=1"), 2);
    EXPECT_EQ(rig.trace.Count("warning action"), 0);  // actions belong to the timer
    // Unchecking the channel in warning ends it at the same click: its lamp turns
    // grey and the condition is over.
    w.OnCommand(rig.s, 1028);
    EXPECT_FALSE(rig.s.alarm.tempInWarning[0]);
    EXPECT_EQ(rig.s.alarm.warningCount, 0);
    EXPECT_EQ(w.Controls().Find(1051)->icon, 130);
    // Checked again, the channel is red at once, and the count starts with the next
    // cycle.
    w.OnCommand(rig.s, 1028);
    // The state and the count are separate: a click may set or end a warning, but a warning it
    // sets adds nothing to warningCount until a monitor cycle sees it.
    EXPECT_TRUE(rig.s.alarm.tempInWarning[0]);
    EXPECT_EQ(w.Controls().Find(1051)->icon, 132);
    EXPECT_EQ(rig.s.alarm.warningCount, 0);
    rig.RunToMs(5000);
    EXPECT_EQ(rig.s.alarm.warningCount, 1);
}

// What the user does between two monitor cycles while a critical value lasts.
struct BetweenCycles {
    // Becomes part of the test's name through CaseName.
    const char* name;
    std::function<void(test::DesktopRig&)> act;
};

void PrintTo(const BetweenCycles& b, std::ostream* os) {
    *os << b.name;
}

// An even number of clicks, so +3.3V ends as it began and only the two evaluations remain as an
// effect.
void ClickTwice(test::DesktopRig& rig) {
    rig.frontEnd.mainWindow.OnCommand(rig.s, 1013);  // +3.3V off and on again
    rig.frontEnd.mainWindow.OnCommand(rig.s, 1013);
}

// The property sheet opened from the tray menu and closed with Cancel: the next
// message puts it out of the way and evaluates.
void OpenAndCloseTheSheet(test::DesktopRig& rig) {
    rig.window.OnCommand(kCommandProperties);
    // A failed ASSERT leaves only this helper, not the test that called it; the loop there goes on
    // with its next step.
    ASSERT_EQ(rig.window.Sheet().Cancel(), SheetStep::Done);
    rig.window.DispatchPosted();
    ASSERT_FALSE(rig.window.Sheet().IsOpen());
}

class CriticalBetweenCycles : public ::testing::TestWithParam<BetweenCycles> {};

// Temperature 1 is critical (above 60) from the first cycle; the critical action
// is a shutdown with a program. Whatever the user does a second later, six times
// over, the shutdown waits for the seventh cycle, 30 seconds after the first.
TEST_P(CriticalBetweenCycles, NeverReachTheCriticalActionOnlyTheCyclesDo) {
    // Cycles run at 0, 5, 10 and so on up to 30 seconds, and criticalCount goes from 1 to 7 with
    // them. The action is due when the count reaches 7, so one extra count from a click or a
    // closing sheet would bring it forward by a cycle.
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    Settings& st = rig.s.settings;
    st.SuspendCritical = 2;
    st.CriticalExec = 1;
    std::strcpy(st.CriticalExecPath, "/opt/crit");
    st.Log[0] = 1;
    rig.SetTemperature(65.0);
    rig.Start();
    ASSERT_EQ(rig.s.alarm.criticalCount, 1);
    rig.window.OnCommand(kCommandOpen);
    // Moves the clock off the first cycle but not as far as the second, so the steps below fall
    // between the two.
    rig.RunToMs(1000);
    // If each step counted, the count would be 1 + 6 = 7 here, enough for the shutdown.
    for (int i = 0; i < 6; ++i)
        GetParam().act(rig);
    EXPECT_EQ(rig.s.alarm.criticalCount, 1);
    EXPECT_TRUE(rig.s.alarm.tempInWarning[0]);
    rig.RunToMs(25000);  // the sixth cycle
    EXPECT_EQ(rig.s.alarm.criticalCount, 6);
    // The harder round: the count already stands at 6, and a single evaluation taken for a cycle
    // would set off the action.
    for (int i = 0; i < 6; ++i)
        GetParam().act(rig);
    // No power-off, no program started and nothing in the trace: the three places where the action
    // would show.
    EXPECT_EQ(rig.m.power.powerOffRequests, 0);
    EXPECT_TRUE(rig.m.launcher.runs.empty());
    EXPECT_EQ(rig.trace.Count("critical action"), 0);
    rig.RunToMs(30000);  // the seventh
    EXPECT_EQ(rig.s.alarm.criticalCount, 7);
    EXPECT_EQ(rig.m.power.powerOffRequests, 1);
    // The whole list is compared, so a second start of the program would fail as well as none.
    EXPECT_EQ(rig.m.launcher.runs, std::vector<std::string>{"/opt/crit"});
}

INSTANTIATE_TEST_SUITE_P(UserSteps, CriticalBetweenCycles,
                         ::testing::Values(BetweenCycles{"CheckBoxClicks", ClickTwice},
                                           BetweenCycles{"PropertySheetCloses",
                                                         OpenAndCloseTheSheet},
                                           BetweenCycles{"Both",
                                                         [](test::DesktopRig& rig) {
                                                             ClickTwice(rig);
                                                             OpenAndCloseTheSheet(rig);
                                                         }}),
                         test::CaseName());

// After a resume the timer cycles leave the fan states as they were for a while. A click is not
// bound by that hold and evaluates every state, the fans included.
TEST(MainWindowClicks, AClickEvaluatesTheFansEvenDuringThePostResumeHold) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    Settings& st = rig.s.settings;
    st.FanNominal[0] = 500;
    st.FanWarnBelow = 75;
    st.FanCriticalBelow = 50;
    st.CheckFan[0] = 1;
    rig.Start();  // fan 1 at 0 rpm: in warning
    ASSERT_TRUE(rig.s.alarm.fanInWarning[0]);
    // Well above both limits, so the warning that is still set after the next timer cycle is the
    // old state kept, not a new finding.
    rig.s.values.rpm[0] = 4000;
    rig.window.OnPower(PowerEvent::Resume);
    rig.RunToMs(rig.NowMs() + 5000);  // a timer cycle skips the fans
    EXPECT_TRUE(rig.s.alarm.fanInWarning[0]);
    rig.window.OnCommand(kCommandOpen);
    // The box clicked is Vccp1, which has nothing to do with fans. Any click on a channel is
    // enough to evaluate them again.
    rig.frontEnd.mainWindow.OnCommand(rig.s, 1010);
    EXPECT_FALSE(rig.s.alarm.fanInWarning[0]);
}

class Closing : public ::testing::TestWithParam<int> {};

TEST_P(Closing, OkAndCancelBothWriteEveryChannelSelectionAndClose) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    Settings& st = rig.s.settings;
    // Set after Start, which adjusts the selection to the inputs that are there. The 3 in `temp`
    // is a hand-stored value that has to reach the registry as it is.
    const int32_t volt[9] = {1, 0, 1, 1, 0, 0, 0, 1, 0};
    const int32_t temp[4] = {1, 0, 0, 3};
    const int32_t fan[3] = {0, 1, 0};
    std::copy(volt, volt + 9, st.CheckVolt);
    std::copy(temp, temp + 4, st.CheckTemp);
    std::copy(fan, fan + 3, st.CheckFan);
    st.TempSensor[3] = 0x21;  // a source, so the hand-stored 3 is shown and kept
    rig.window.OnCommand(kCommandOpen);
    // Drops what the start has written, so only the values written by closing are compared below.
    rig.registry.values.clear();
    rig.frontEnd.mainWindow.OnCommand(rig.s, GetParam());
    EXPECT_FALSE(rig.frontEnd.mainWindow.IsOpen());
    std::map<std::string, std::vector<uint8_t>> expected;
    // Names are the prefix and the channel, from "CheckVolt0" to "CheckFan2". The data is a DWORD
    // with its low byte first, so a 3 is stored as {3, 0, 0, 0}; values here have to fit into one
    // byte.
    const auto put = [&](const char* prefix, const int32_t* v, int n) {
        for (int i = 0; i < n; ++i)
            expected[prefix + std::to_string(i)] = {static_cast<uint8_t>(v[i]), 0, 0, 0};
    };
    put("CheckVolt", volt, 9);
    put("CheckTemp", temp, 4);
    put("CheckFan", fan, 3);
    std::map<std::string, std::vector<uint8_t>> written;
    for (const auto& [name, value] : rig.registry.values) {
        EXPECT_EQ(value.type, kRegDword) << name;
        written[name] = value.data;
    }
    // Comparing whole maps catches a missing name and an extra one alike: exactly 16 values, with
    // the unchecked channels written as 0.
    EXPECT_EQ(written, expected);
    // A closed window takes no more clicks.
    rig.frontEnd.mainWindow.OnCommand(rig.s, 1010);
    // It was 1 before, and a click that was still taken would have made it 0.
    EXPECT_EQ(st.CheckVolt[0], 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, Closing, ::testing::Values(kCommandOk, kCommandCancel),
                         [](const auto& command) {
                             // The parameter is a plain number without a name of its own, so the
                             // test's name is made from the command here.
                             return std::string(command.param == kCommandOk ? "Ok" : "Cancel");
                         });

// Exit from the tray menu, and the destroy sequence of a signal, with the window
// open: the selection in force since the click is stored as closing the window
// stores it, and the window is closed.
TEST(Closing, ExitWithTheWindowOpenStoresTheSelection) {
    // The two ways out of the program. The first goes the way of the real menu, where the choice
    // is posted and acts only when it is dispatched; the second skips the command and destroys the
    // window directly.
    const std::function<void(test::DesktopRig&)> ends[] = {
        [](test::DesktopRig& rig) {
            rig.window.OnTrayMessage(kMouseRightButtonUp);
            ASSERT_EQ(rig.frontEnd.menus, 1);
            rig.window.PostCommand(kCommandExit);  // the menu's choice
            rig.window.DispatchPosted();
        },
        [](test::DesktopRig& rig) { rig.window.Destroy(); },
    };
    for (const auto& end : ends) {
        test::ScopedWorkDir dir;
        test::DesktopRig rig;
        rig.Start();
        rig.window.OnCommand(kCommandOpen);
        rig.frontEnd.mainWindow.OnCommand(rig.s, 1013);  // +3.3V checked
        ASSERT_EQ(rig.s.settings.CheckVolt[3], 1);
        // Comes after the click, so what the registry holds below was written by the exit and not
        // by the start or the click.
        rig.registry.Clear();
        end(rig);
        EXPECT_TRUE(rig.loop.Quitting());
        EXPECT_FALSE(rig.frontEnd.mainWindow.IsOpen());
        ASSERT_TRUE(rig.registry.values.contains("CheckVolt3"));
        EXPECT_EQ(rig.registry.values["CheckVolt3"].data, (std::vector<uint8_t>{1, 0, 0, 0}));
        // Nine voltages, four temperatures and three fans, though just one of them was changed.
        EXPECT_EQ(rig.registry.order.size(), 16u) << "every selection, as the window's close";
        EXPECT_EQ(rig.frontEnd.removes, 1);
    }
}

// Closed before the exit, the window stored its selection then; the exit writes
// nothing more.
TEST(Closing, ExitWithTheWindowClosedWritesNothing) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    rig.registry.Clear();
    rig.window.OnCommand(kCommandExit);
    EXPECT_TRUE(rig.registry.values.empty());
}

// Checks the JSON form of the open window: the first and the last control fix the order, and some
// between show which fields each kind has.
TEST(MainWindowDump, EveryControlInTemplateOrderWithWhatItShows) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.s.settings.CheckTemp[0] = 1;
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    const nlohmann::ordered_json j = DialogJson(rig.frontEnd.mainWindow.Controls());
    EXPECT_EQ(j["caption"], "Kelvora");
    ASSERT_EQ(j["controls"].size(), 55u);
    // Compared as text, so the order of the fields counts too. An unnamed control has a null id
    // instead of a missing field.
    EXPECT_EQ(j["controls"][0].dump(),
              R"({"id":null,"kind":"title","text":"Voltage/V","enabled":true,"rect":[5,5,35,8]})");
    // Only controls with an id go in; reading a null id as an int would throw.
    std::map<int, nlohmann::ordered_json> byId;
    for (const auto& c : j["controls"]) {
        if (!c["id"].is_null())
            byId[c["id"].get<int>()] = c;
    }
    // The control holds the degree sign as the single byte B0, and the dump gives it as the
    // Unicode character, since JSON text is UTF-8.
    EXPECT_EQ(byId[1099]["text"], "Temperature/\u00B0C");
    EXPECT_EQ(byId[1028].dump(),
              R"({"id":1028,"kind":"check","text":"&Motherboard","enabled":true,"checked":true,)"
              R"("rect":[105,20,55,8]})");
    // A lamp's icon is under "lamp", 133 being green for a checked temperature without a warning.
    // "checked" belongs to check boxes, and the value field below must not have it.
    EXPECT_EQ(byId[1051]["lamp"], 133);
    EXPECT_EQ(byId[1051]["kind"], "lamp");
    EXPECT_FALSE(byId[1032].contains("checked"));
    EXPECT_EQ(byId[1085]["kind"], "button");
    EXPECT_EQ(j["controls"].back()["id"], 1085);
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// A channel whose device goes away shows as an absent one (disabled, unchecked, the grey
// lamp) while its setting stays checked, and is shown checked again when it returns;
// closing the window meanwhile stores the user's checks, not what the window showed.
TEST(MainWindowUnread, AGoneDevicesChannelsShowAsAbsentAndComeBackChecked) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    auto owned = std::make_unique<test::FakeChannelSource>();
    // The rig takes over the source a few lines down. This plain pointer is for switching the
    // device off and on, and it is good only while rig.s.source keeps that object.
    test::FakeChannelSource* source = owned.get();
    source->volts = 1;
    rig.s.source = std::move(owned);
    Settings& st = rig.s.settings;
    // Temperature 1 needs no line here, as it is checked by default. Fan 1 also gets a nominal
    // speed.
    st.CheckVolt[0] = 1;
    st.CheckFan[0] = 1;
    st.FanNominal[0] = 2000;
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    // Kept across the refreshes below, which change the controls in place, and last used before
    // the window is closed.
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    struct Channel {
        int check, value, lamp;
    };
    // The first voltage, temperature and fan, so each kind of channel goes through the same steps.
    const Channel channels[] = {{kCheckVoltFirst, kValueVoltFirst, kLampVoltFirst},
                                {kCheckTempFirst, kValueTempFirst, kLampTempFirst},
                                {kCheckFanFirst, kValueFanFirst, kLampFanFirst}};
    for (const Channel& c : channels) {
        EXPECT_TRUE(d.Find(c.check)->enabled) << c.check;
        EXPECT_TRUE(d.Find(c.check)->checked) << c.check;
    }
    // The device stops answering, but its inputs stay listed; the next test has them vanish from
    // the list as well.
    source->away = true;
    // Runs one monitor cycle directly, without moving the clock, and the open window is refreshed
    // with it.
    rig.window.OnTimer(kTimerMonitor);
    for (const Channel& c : channels) {
        EXPECT_FALSE(d.Find(c.check)->enabled) << c.check;
        EXPECT_FALSE(d.Find(c.check)->checked) << c.check;
        EXPECT_FALSE(d.Find(c.value)->enabled) << c.check;
        EXPECT_EQ(d.Find(c.lamp)->icon, kLampGrey) << c.check;
    }
    // The boxes above show unchecked while the settings are still 1. The window must not copy its
    // display back into the settings, or the checks would be lost while the device is away.
    EXPECT_EQ(st.CheckVolt[0], 1);
    EXPECT_EQ(st.CheckTemp[0], 1);
    EXPECT_EQ(st.CheckFan[0], 1);
    source->away = false;
    rig.window.OnTimer(kTimerMonitor);
    for (const Channel& c : channels) {
        EXPECT_TRUE(d.Find(c.check)->enabled) << c.check;
        EXPECT_TRUE(d.Find(c.check)->checked) << c.check;
        EXPECT_TRUE(d.Find(c.value)->enabled) << c.check;
    }
    EXPECT_EQ(d.Find(kLampTempFirst)->icon, kLampGreen);  // 30 C, under its 50 C limit
    // Taken away a second time, so that the window is closed while its boxes show unchecked.
    source->away = true;
    rig.window.OnTimer(kTimerMonitor);
    rig.registry.values.clear();
    rig.frontEnd.mainWindow.OnCommand(rig.s, kCommandOk);
    for (const char* name : {"CheckVolt0", "CheckTemp0", "CheckFan0"}) {
        ASSERT_TRUE(rig.registry.values.contains(name)) << name;
        // A 1 for each of the three shows that closing writes the settings and not the state of
        // the boxes.
        EXPECT_EQ(rig.registry.values[name].data, (std::vector<uint8_t>{1, 0, 0, 0})) << name;
    }
}

// A channel whose device is not there (no input now, as at start or after the devices
// were listed again without it) keeps its check through the window's opening, its
// refreshes and its closing, and is shown checked once the device is back.
TEST(MainWindowUnread, AChannelWaitingForItsDeviceKeepsItsCheck) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    auto owned = std::make_unique<test::FakeChannelSource>();
    test::FakeChannelSource* source = owned.get();
    source->volts = 1;
    source->away = true;
    // While away the source also reports no inputs, which for a channel that simply does not exist
    // would clear the check. Here the channel is expected back, and its check has to stay.
    source->absentWhileAway = true;
    rig.s.source = std::move(owned);
    Settings& st = rig.s.settings;
    st.CheckVolt[0] = 1;
    st.CheckTemp[1] = 1;
    // Temperature 2 gets a sensor code along with its check, so it is covered beside temperature
    // 1, which is checked by default.
    st.TempSensor[1] = 0x11;
    st.CheckFan[0] = 1;
    // Start, opening and refresh each bring the settings in line with the inputs, so each of the
    // three is a place where the checks could get lost.
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    rig.window.OnTimer(kTimerMonitor);
    const Dialog& d = rig.frontEnd.mainWindow.Controls();
    for (const int check :
         {kCheckVoltFirst, kCheckTempFirst, kCheckTempFirst + 1, kCheckFanFirst}) {
        EXPECT_FALSE(d.Find(check)->enabled) << check;
        EXPECT_FALSE(d.Find(check)->checked) << check;
    }
    // Still 1 after all three steps, although the window shows the boxes unchecked and disabled.
    EXPECT_EQ(st.CheckVolt[0], 1);
    EXPECT_EQ(st.CheckTemp[0], 1);
    EXPECT_EQ(st.CheckTemp[1], 1);
    EXPECT_EQ(st.CheckFan[0], 1);
    source->away = false;
    // One cycle with the device back is enough: the boxes are enabled and checked again from the
    // settings, with no click and without opening the window anew.
    rig.window.OnTimer(kTimerMonitor);
    for (const int check :
         {kCheckVoltFirst, kCheckTempFirst, kCheckTempFirst + 1, kCheckFanFirst}) {
        EXPECT_TRUE(d.Find(check)->enabled) << check;
        EXPECT_TRUE(d.Find(check)->checked) << check;
    }
}

}  // namespace
}  // namespace kelvora
