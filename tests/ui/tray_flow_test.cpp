// The hidden window's tray handling with a desktop front end: the icon's turns and
// colours tick by tick, the red frame and the left click, the main window's toggle,
// the menu and its commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/init_instance.h"
#include "desktop_rig.h"
#include "icon_picture.h"
#include "platform/notifier.h"
#include "sim/registry_presets.h"
#include "support/allocation_counter.h"
#include "support/test_names.h"
#include "support/work_dir.h"
#include "ui/icons.h"
#include "ui/tray_icon.h"

namespace kelvora {
namespace {

constexpr PaletteEntry kBlack{0, 0, 0};
constexpr PaletteEntry kRed{255, 0, 0};
constexpr PaletteEntry kGreen{0, 255, 0};
constexpr PaletteEntry kWhite{255, 255, 255};

// The three vectors run in parallel: the same index in each describes the same hand-over to the
// shell.
struct TurnCase {
    const char* name;
    int32_t swapSeconds;
    int ticks;
    // After each tick in which the icon reached the shell: the tick (from 1), the
    // number shown and the lit colour.
    std::vector<int> handedAtTick;
    std::vector<std::string> shown;
    std::vector<PaletteEntry> lit;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class IconTurns : public ::testing::TestWithParam<TurnCase> {};

// Temperatures 1 and 3 selected: the icon alternates between temperature 1 in green
// and temperature 3 in white, each for the swap interval (5 ticks a second).
TEST_P(IconTurns, AlternatesBetweenTheSelectedTemperaturesInTheirColours) {
    const TurnCase& c = GetParam();
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    Settings& st = rig.s.settings;
    st.TempStatusIcon[0] = 1;
    st.TempStatusIcon[2] = 1;
    st.TempSwapInterval = c.swapSeconds;
    // Code 0x12 is the chip's third temperature, the one the Temperature page lists as W83782D:3,
    // so the profile is given three temperatures.
    st.TempSensor[2] = 0x12;
    rig.s.profile.tempCount = 3;
    rig.s.values.temp[0] = 41.0;
    rig.s.values.temp[2] = 63.0;
    rig.Start();
    std::vector<int> handedAtTick;
    std::vector<std::string> shown;
    std::vector<PaletteEntry> lit;
    for (int tick = 1; tick <= c.ticks; ++tick) {
        // A change of this counter marks a tick in which the icon was handed over. Other ticks are
        // skipped, so the expected tick numbers also prove that nothing is sent between two turns.
        const int before = rig.frontEnd.modifies;
        rig.Tick();
        if (rig.frontEnd.modifies == before)
            continue;
        handedAtTick.push_back(tick);
        shown.push_back(test::ShownNumber(rig.frontEnd.shown));
        lit.push_back(rig.frontEnd.shown.palette[kIconSegmentOn]);
    }
    EXPECT_EQ(handedAtTick, c.handedAtTick);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(lit, c.lit);
}

// Two seconds at 5 ticks a second are 10 ticks, so the turns fall on ticks 1, 11, 21 and 31, and
// the run has to last 31 ticks to catch the fourth. With an interval of zero the number changes on
// each of the four ticks.
INSTANTIATE_TEST_SUITE_P(Cases, IconTurns,
                         ::testing::Values(TurnCase{.name = "TwoSeconds",
                                                    .swapSeconds = 2,
                                                    .ticks = 31,
                                                    .handedAtTick = {1, 11, 21, 31},
                                                    .shown = {"41", "63", "41", "63"},
                                                    .lit = {kGreen, kWhite, kGreen, kWhite}},
                                           TurnCase{.name = "ZeroSecondsMovesEveryTick",
                                                    .swapSeconds = 0,
                                                    .ticks = 4,
                                                    .handedAtTick = {1, 2, 3, 4},
                                                    .shown = {"41", "63", "41", "63"},
                                                    .lit = {kGreen, kWhite, kGreen, kWhite}}),
                         test::CaseName());

// Start leaves the shell with the program icon and the plain name. Drawing the number and building
// the tooltip from the selected channels wait for the first tick.
TEST(IconTurns, TheFirstTickReplacesTheProgramIconAndTheStartTooltip) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.s.settings.TempToolTip[0] = 1;
    rig.s.settings.TempNames[0] = "MB";
    rig.s.values.temp[0] = 30.0;
    rig.Start();
    EXPECT_EQ(rig.frontEnd.adds, 1);
    EXPECT_TRUE(rig.frontEnd.programIcon);
    EXPECT_EQ(rig.frontEnd.iconId, 102);
    EXPECT_STREQ(rig.frontEnd.toolTip, "Kelvora");
    EXPECT_EQ(rig.frontEnd.modifies, 0);  // the icon waits for the first tick
    rig.Tick();
    EXPECT_EQ(rig.frontEnd.modifies, 1);
    EXPECT_FALSE(rig.frontEnd.programIcon);
    EXPECT_EQ(test::ShownNumber(rig.frontEnd.shown), "30");
    EXPECT_STREQ(rig.frontEnd.toolTip,
                 "MB:30.0\xB0"
                 "C");
}

TEST(IconTurns, StartUpAddsTheProgramIconWithTheNameAsTooltip) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    // Takes the start-up path through InitInstance instead of the rig's Start and expects the same
    // first state from it.
    ASSERT_EQ(InitInstance(rig.s, rig.window, rig.loop, rig.frontEnd), 1);
    EXPECT_EQ(rig.frontEnd.adds, 1);
    EXPECT_EQ(rig.frontEnd.iconId, 102);
    EXPECT_TRUE(rig.frontEnd.programIcon);
    EXPECT_STREQ(rig.frontEnd.toolTip, "Kelvora");
    EXPECT_EQ(rig.frontEnd.modifies, 0);
    // At 5 ticks a second 200 ms is one tick, hence exactly one modification.
    rig.RunToMs(200);
    EXPECT_EQ(rig.frontEnd.modifies, 1);
    EXPECT_FALSE(rig.frontEnd.programIcon);
    EXPECT_STREQ(rig.frontEnd.toolTip, rig.window.Tray().toolTip);
}

// Temperature 1 at 55, above its limit of 50, from the start: two cycles in warning,
// then the ticks until the blinking icon is in its red phase.
::testing::AssertionResult WarnIntoTheRedPhase(test::DesktopRig& rig) {
    rig.SetTemperature(55.0);
    rig.Start();
    rig.RunToMs(5000);
    if (rig.s.alarm.warningCount != 2)
        return ::testing::AssertionFailure()
               << "warningCount is " << rig.s.alarm.warningCount << " after two cycles, not 2";
    for (int tick = 0; tick < 2 && !rig.s.alarm.blinkPhase; ++tick)
        rig.Tick();
    if (!rig.s.alarm.blinkPhase)
        return ::testing::AssertionFailure() << "no red phase within two ticks";
    return ::testing::AssertionSuccess();
}

// Temperature 1 above its limit of 50 for two cycles, then back: the icon blinks, and
// afterwards the frame stays red through every steady drawing until the left click.
TEST(RedFrame, StaysAfterTheWarningUntilTheLeftClick) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    ASSERT_TRUE(WarnIntoTheRedPhase(rig));
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconBackground], kRed);
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconFrame], kRed);
    rig.Tick();
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconBackground], kBlack);
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconFrame], kRed);
    rig.SetTemperature(45.0);
    rig.RunToMs(30000);
    ASSERT_EQ(rig.s.alarm.warningCount, 0);
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconBackground], kBlack);
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconFrame], kRed);
    EXPECT_EQ(test::ShownNumber(rig.frontEnd.shown), "45");
    const int before = rig.frontEnd.modifies;
    rig.window.OnTrayMessage(kMouseLeftButtonDown);
    EXPECT_EQ(rig.frontEnd.modifies, before + 1);  // at once, not at the next tick
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconFrame], kBlack);
    // A click without a red frame leaves the icon alone.
    rig.window.DispatchPosted();
    rig.window.OnTrayMessage(kMouseLeftButtonDown);
    EXPECT_EQ(rig.frontEnd.modifies, before + 1);
}

// Blinking switched off on the Tasks page while the icon shows its red phase: the
// next tick draws it steady (black, the frame kept red), not only the next turn.
TEST(RedFrame, BlinkingSwitchedOffInTheRedPhaseIsDrawnSteadyAtTheNextTick) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.s.settings.TempSwapInterval = 10;  // no turn of the icon within the test
    ASSERT_TRUE(WarnIntoTheRedPhase(rig));
    ASSERT_EQ(rig.frontEnd.shown.palette[kIconBackground], kRed);
    rig.window.OnCommand(kCommandProperties);
    PropertySheet& sheet = rig.window.Sheet();
    ASSERT_EQ(sheet.ShowPage(rig.s, 3), SheetStep::Done);  // Tasks
    ASSERT_EQ(sheet.Click(1105), SheetStep::Done);         // "B&link Status Icon" off
    ASSERT_EQ(sheet.Ok(rig.s), SheetStep::Done);
    rig.window.DispatchPosted();
    ASSERT_EQ(rig.s.settings.WarningBlink, 0);
    rig.Tick();
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconBackground], kBlack);
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconSegmentOff], kBlack);
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconFrame], kRed);
    // Drawn steady once: the ticks after it leave the icon alone until the next cycle.
    const int modifies = rig.frontEnd.modifies;
    rig.Tick();
    rig.Tick();
    EXPECT_EQ(rig.frontEnd.modifies, modifies);
}

TEST(LeftClick, OpensTheMainWindowAndTheNextOneClosesItSavingTheSelection) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    rig.window.OnTrayMessage(kMouseLeftButtonDown);
    EXPECT_FALSE(rig.frontEnd.mainWindow.IsOpen());  // posted, not yet taken
    rig.window.DispatchPosted();
    ASSERT_TRUE(rig.frontEnd.mainWindow.IsOpen());
    rig.frontEnd.mainWindow.OnCommand(rig.s, 1036);  // check the CPU fan
    ASSERT_EQ(rig.s.settings.CheckFan[0], 1);
    // Emptied so that the 16 values counted below are those written by the closing.
    rig.registry.values.clear();
    rig.window.OnTrayMessage(kMouseLeftButtonDown);
    rig.window.DispatchPosted();
    EXPECT_FALSE(rig.frontEnd.mainWindow.IsOpen());
    // Still one: the second press closed the window and did not ask for it again.
    EXPECT_EQ(rig.frontEnd.opens, 1);
    EXPECT_EQ(rig.registry.values.size(), 16u);
    ASSERT_EQ(rig.registry.values.count("CheckFan0"), 1u);
    // The value is kept as four bytes, lowest first, so 1 reads as 1, 0, 0, 0.
    EXPECT_EQ(rig.registry.values["CheckFan0"].data, (std::vector<uint8_t>{1, 0, 0, 0}));
    // And the third opens it again.
    rig.window.OnTrayMessage(kMouseLeftButtonDown);
    rig.window.DispatchPosted();
    EXPECT_TRUE(rig.frontEnd.mainWindow.IsOpen());
}

struct MouseCase {
    const char* name;
    int message;
    int menus;
    bool opens;
};

void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name;
}

class TrayMouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(TrayMouse, LeftPressTogglesRightReleaseShowsTheMenuTheRestDoNothing) {
    const MouseCase& c = GetParam();
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    rig.window.OnTrayMessage(c.message);
    // The left press posts its toggle, so without this dispatch the window would still be closed
    // in the check.
    rig.window.DispatchPosted();
    EXPECT_EQ(rig.frontEnd.menus, c.menus);
    EXPECT_EQ(rig.frontEnd.mainWindow.IsOpen(), c.opens);
    // The details of the last menu are looked at when one was shown; the ASSERT guards the pointer
    // used right after it.
    if (c.menus == 1) {
        ASSERT_NE(rig.frontEnd.lastMenu.menu, nullptr);
        EXPECT_EQ(rig.frontEnd.lastMenu.menu->id, 115);
        EXPECT_EQ(rig.frontEnd.lastMenu.defaultCommand, 40021);
    }
}

// The numbers are the Windows mouse messages. The second press of a double click arrives as 0x203
// rather than 0x201, so a double click opens the window and does not close it again.
INSTANTIATE_TEST_SUITE_P(
    Messages, TrayMouse,
    ::testing::Values(
        MouseCase{.name = "LeftButtonDown", .message = 0x201, .menus = 0, .opens = true},
        MouseCase{.name = "RightButtonUp", .message = 0x205, .menus = 1, .opens = false},
        MouseCase{.name = "MouseMove", .message = 0x200, .menus = 0, .opens = false},
        MouseCase{.name = "LeftButtonUp", .message = 0x202, .menus = 0, .opens = false},
        MouseCase{.name = "LeftDoubleClick", .message = 0x203, .menus = 0, .opens = false},
        MouseCase{.name = "RightButtonDown", .message = 0x204, .menus = 0, .opens = false}),
    test::CaseName());

// sheetOpens counts the requests that reach the front end, whether they come from the menu or from
// the main window. The trace tells them apart: one opening, then one bringing to the front.
TEST(MenuCommands, PropertiesFromTheMenuAndFromTheMainWindowReachTheSheetEntry) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    rig.window.OnCommand(kCommandProperties);
    EXPECT_EQ(rig.frontEnd.sheetOpens, 1);
    EXPECT_TRUE(rig.window.PropertySheetOpen());
    EXPECT_EQ(rig.window.Sheet().CurrentPage(), 0);
    rig.window.OnCommand(kCommandOpen);
    rig.frontEnd.mainWindow.OnCommand(rig.s, 1085);
    EXPECT_EQ(rig.frontEnd.sheetOpens, 2);
    EXPECT_TRUE(rig.frontEnd.mainWindow.IsOpen());
    // Both lead to the one sheet: the second only brings it to the front.
    EXPECT_EQ(rig.frontEnd.sheetShows, 2);
    EXPECT_EQ(rig.trace.Count("property sheet opens"), 1);
    EXPECT_EQ(rig.trace.Count("property sheet to the front"), 1);
}

TEST(MenuCommands, OpenOnAnOpenWindowOnlyBringsItForward) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    rig.frontEnd.mainWindow.OnCommand(rig.s, 1036);
    rig.window.OnCommand(kCommandOpen);
    EXPECT_TRUE(rig.frontEnd.mainWindow.IsOpen());
    EXPECT_TRUE(rig.frontEnd.mainWindow.Controls().Checked(1036));  // not created anew
    // Both commands are counted, so this is the number of requests and not of windows built.
    EXPECT_EQ(rig.frontEnd.opens, 2);
}

TEST(MenuCommands, ViewCommandsShowTheirLogThroughTheLauncher) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    rig.window.OnCommand(kCommandViewEvent);
    rig.window.OnCommand(kCommandViewHistory);
    EXPECT_EQ(rig.m.launcher.views,
              (std::vector<std::string>{"KelvoraEventLog.txt", "KelvoraHistoryLog.txt"}));
}

// A confirmation box that the user answers, and that lets the same command through
// once while it is open, as the message loop of a real box does.
class AnsweringNotifier : public Notifier {
  public:
    bool MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons) override {
        boxes.push_back(caption + ": " + text);
        question = icon == MessageIcon::Question && buttons == MessageButtons::OkCancel;
        // The box has already been recorded, so the size is 1 for the first box alone. A box
        // opened by the nested command is the second and sends nothing further, which ends the
        // recursion.
        if (window != nullptr && boxes.size() == 1)
            window->OnCommand(command);
        return answer;
    }
    // Not owned. Null means that no command is sent in while a box is open.
    HiddenWindow* window = nullptr;
    int command = 0;
    bool answer = true;
    bool question = false;
    std::vector<std::string> boxes;
};

// The history flag selects the file, the stream and the question to check, so it has to agree with
// the command id.
struct ClearCase {
    const char* name;
    int command;
    bool history;
    bool answer;
};

void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearLog : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearLog, OneBoxAtATimeAndOnlyOkEmptiesTheLogToItsHeader) {
    const ClearCase& c = GetParam();
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    AnsweringNotifier notifier;
    notifier.window = &rig.window;
    notifier.command = c.command;
    notifier.answer = c.answer;
    rig.s.platform.notifier = &notifier;
    rig.Start();
    const char* file = c.history ? kHistoryLogName : kEventLogName;
    // The stream itself, which a clear replaces.
    const LogStream& stream = c.history ? rig.s.logs.historyLog : rig.s.logs.eventLog;
    // Flushed because the header may still sit in the stdio buffer, while the file is read back
    // separately.
    std::fflush(stream.get());
    const std::string header = test::ReadText(file);
    std::fputs("an entry\n", stream.get());
    std::fflush(stream.get());
    rig.window.OnCommand(c.command);
    // The notifier sent the same command again from inside the box; a single box means that the
    // guard held the second one back.
    ASSERT_EQ(notifier.boxes.size(), 1u);
    EXPECT_EQ(notifier.boxes[0],
              c.history ? "Kelvora: Clear History Log?" : "Kelvora: Clear Event Log?");
    EXPECT_TRUE(notifier.question);
    // The stream is fetched again through the reference, as a confirmed clear has put a new one in
    // its place.
    std::fflush(stream.get());
    EXPECT_EQ(test::ReadText(file), c.answer ? header : header + "an entry\n");
    // The list of boxes now grows to two, past the size at which the notifier sends a command in,
    // so this run is not nested.
    rig.window.OnCommand(c.command);  // the guard is down again
    EXPECT_EQ(notifier.boxes.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearLog,
                         ::testing::Values(ClearCase{"EventOk", 40026, false, true},
                                           ClearCase{"EventCancel", 40026, false, false},
                                           ClearCase{"HistoryOk", 40027, true, true},
                                           ClearCase{"HistoryCancel", 40027, true, false}),
                         test::CaseName());

// While one log's box is open the other log's command has its own guard.
TEST(ClearLog, TheOtherLogsCommandIsNotHeldByTheFirstBox) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    AnsweringNotifier notifier;
    notifier.window = &rig.window;
    // The command sent in from the event log's box is that of the history log. Its box opens
    // inside the first one, which gives the order event, then history.
    notifier.command = kCommandClearHistory;
    rig.s.platform.notifier = &notifier;
    rig.Start();
    rig.window.OnCommand(kCommandClearEvent);
    EXPECT_EQ(notifier.boxes, (std::vector<std::string>{"Kelvora: Clear Event Log?",
                                                        "Kelvora: Clear History Log?"}));
}

// The icon is drawn only for a front end that shows it. Without a notification area
// (--ui none, --ui console) the ticks still redraw the model's icon, with its
// colours (the red frame of a warning, which a left click clears), but draw no digit
// and hand nothing over.
TEST(IconDrawing, OnlyForAFrontEndThatShowsTheIcon) {
    for (const bool shows : {true, false}) {
        test::ScopedWorkDir dir;
        test::DesktopRig rig;
        rig.frontEnd.showsIcon = shows;
        rig.SetTemperature(55.0);  // above the limit of 50: a warning
        rig.Start();
        rig.RunToMs(10000);
        const TrayIconImage& icon = rig.window.Tray().image;
        EXPECT_GE(rig.trace.Count("icon redraw"), 4) << shows;
        EXPECT_EQ(icon.pixels != TrayIconImage{}.pixels, shows) << "digits drawn";
        EXPECT_EQ(rig.frontEnd.modifies > 0, shows) << "handed to the shell";
        EXPECT_TRUE(FrameRed(icon)) << shows;
    }
}

// The alarm-demo board the program ships, started as the program starts it (its
// presets beneath the settings key) with the tray front end: the warning opens the
// main window at the second cycle, and the window's refresh leaves the hot channel
// checked, so the warning goes on to the critical suspend at the seventh cycle and
// past the resume, the icon blinking and the lamp red throughout.
TEST(AlarmDemo, TheTrayShowsTheWarningAndTheCriticalEpisode) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig(
        test::ReadText(std::string(KELVORA_TEST_DIR) + "/../boards/alarm-demo.json"));
    sim::PresetRegistry presets(rig.registry, rig.m.machine->registry);
    rig.s.platform.registry = &presets;
    rig.registry.values["TempUnits"] = {kRegBinary, {'C'}};
    ASSERT_EQ(InitInstance(rig.s, rig.window, rig.loop, rig.frontEnd), 1);
    rig.RunToMs(5000);
    ASSERT_EQ(rig.frontEnd.opens, 1) << "the warning opens the main window";
    ASSERT_TRUE(rig.frontEnd.mainWindow.IsOpen());
    for (int cycle = 3; cycle <= 7; ++cycle) {
        rig.RunToMs((cycle - 1) * 5000);
        EXPECT_EQ(rig.s.alarm.warningCount, cycle) << "cycle " << cycle;
        EXPECT_EQ(rig.s.settings.CheckTemp[0], 1) << "cycle " << cycle;
        const ControlState* lamp = rig.frontEnd.mainWindow.Controls().Find(1051);
        ASSERT_NE(lamp, nullptr);
        EXPECT_TRUE(lamp->icon == kLampBrightRed || lamp->icon == kLampDarkRed) << lamp->icon;
    }
    EXPECT_EQ(rig.m.power.suspendRequests, 1) << "the critical action at the seventh cycle";
    EXPECT_EQ(rig.trace.Count("critical action count=7 SuspendCritical=1"), 1);
    rig.RunToMs(35000);  // the first cycle after the resume
    EXPECT_EQ(rig.trace.Count("cycle timer warningCount=8 criticalCount=1"), 1);
    EXPECT_EQ(test::ShownNumber(rig.frontEnd.shown), "70");
    EXPECT_EQ(rig.frontEnd.shown.palette[kIconFrame], kRed);
    EXPECT_STREQ(rig.frontEnd.toolTip,
                 "MB:70.0\xB0"
                 "C");
}

TEST(DesktopAllocation, TicksAndCyclesWithTheMainWindowOpenDuringAWarningAllocateNothing) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    // Trace and speaker records belong to the rig and could grow during the run, so they are
    // turned off to keep them out of the count.
    rig.s.platform.trace = nullptr;
    rig.m.speaker.SetTrace(nullptr);
    rig.m.speaker.record = false;
    rig.s.settings.WarningBeep = 1;
    rig.SetTemperature(55.0);
    rig.Start();
    rig.window.OnCommand(kCommandOpen);
    // This warm-up keeps the start, the opening of the window and the first warnings out of the
    // count.
    rig.RunToMs(10000);
    ASSERT_GE(rig.s.alarm.warningCount, 2);
    // Remembered so that the differences at the end prove that work was done; an idle run would
    // allocate nothing as well.
    const int modifies = rig.frontEnd.modifies;
    const uint32_t lampRevision = rig.frontEnd.mainWindow.Controls().Find(1051)->revision;
    size_t allocations = 0;
    {
        // The counter lives in its own block and its result is copied out, so the checks that
        // follow lie outside the counted stretch.
        test::AllocationCounter counter;
        // About 50 ticks at 5 a second; the bounds of 45 below leave a little room.
        rig.RunToMs(20000);
        rig.frontEnd.mainWindow.OnCommand(rig.s, 1036);  // a click evaluates at once
        rig.window.OnTrayMessage(kMouseLeftButtonDown);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // The ticks really did redraw the icon and blink the lamp.
    EXPECT_GE(rig.frontEnd.modifies - modifies, 45);
    EXPECT_GE(rig.frontEnd.mainWindow.Controls().Find(1051)->revision - lampRevision, 45u);
}

}  // namespace
}  // namespace kelvora
