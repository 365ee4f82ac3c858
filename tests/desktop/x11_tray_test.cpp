// The tray on a real X server: Xvfb with Debian's XEmbed notification area trayer,
// and `kelvora --ui tray` on the demo board. The icon is embedded and shows the
// model's pixels on screen; a left click opens the main window and a second one
// closes it; a notification area that restarts gets the icon again; the menu's
// Exit ends the program with 0. Without the tools the test is skipped with the
// reason, except in CI, where they are installed and their absence is a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/regedit_document.h"
#include "platform/registry_store.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "x11_session.h"

namespace kelvora::desktop_test {
namespace {

// As a person clicks: the pointer comes from elsewhere onto the middle of `at`.
void Click(const std::string& display, const Geometry& at, int button) {
    X(display,
      "xdotool mousemove 400 590 sleep 0.2 mousemove " + std::to_string(at.x + at.width / 2) + " " +
          std::to_string(at.y + at.height / 2) + " sleep 0.2 click " + std::to_string(button));
}

// A right click on the icon, and the program's menu on screen: the menu it shows for
// the `times`-th time.
::testing::AssertionResult OpenMenu(const std::string& display, const Geometry& icon,
                                    test::RunningKelvora& program, int times) {
    Click(display, icon, 3);
    if (!program.WaitFor("tray menu", times, 10))
        return ::testing::AssertionFailure() << "no tray menu: " << program.out;
    if (!Eventually([&] { return ProgramWindows(display).size() >= 2; }))
        return ::testing::AssertionFailure() << "the menu did not open";
    return ::testing::AssertionSuccess();
}

TEST(X11Tray, TheIconIsEmbeddedShowsTheModelsPixelsAndTheClicksWork) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start on " << x.Display();
    test::TempDir home, work;
    test::WriteText(home.File("r.reg"), kFirstTemperatureRegistry);
    // The log viewer writes down where it was started, what it was to show and the
    // first line of that.
    test::WriteText(home.File("viewer"),
                    "#!/bin/sh\necho \"$PWD $1 $(head -n 1 \"$1\")\" > \"$HOME/viewed\"\n");
    chmod(home.File("viewer").c_str(), 0700);
    test::RunningKelvora program(
        {"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
        DesktopEnv(x.Display(), home, {"KELVORA_VIEWER=" + home.File("viewer")}), work.path());
    const TrayIconImage expected = FirstTemperatureIcon();
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); }))
        << "the icon was not embedded in the notification area\n"
        << "trayer's windows: " << X(x.Display(), "xdotool search --onlyvisible --class trayer")
        << (program.WaitFor("\x01", 1, 1), program.out) << program.err;
    EXPECT_TRUE(Eventually([&] {
        return IconFactor(Grab(x.Display(), icon.window), expected) > 0;
    })) << "the icon on screen is not the model's picture";
    // A second tray instance ends at once with 0 and adds no icon.
    const test::ProgramRun second =
        test::RunKelvora({"--ui", "tray", "--registry", home.File("r.reg")},
                         DesktopEnv(x.Display(), home), work.path());
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(ProgramWindows(x.Display()).size(), 1u);

    // A left click opens the main window; moved aside, a second click closes it.
    Click(x.Display(), icon, 1);
    Geometry window;
    ASSERT_TRUE(Eventually([&] { return MainWindowShown(x.Display(), window); })) << program.err;
    EXPECT_EQ(X(x.Display(), "xdotool getwindowname " + std::to_string(window.window)),
              "Kelvora\n");
    // Out of the way of the icon (there is no window manager to keep the notification
    // area free): moved until it stays moved.
    ASSERT_TRUE(Eventually([&] {
        X(x.Display(), "xdotool windowmove " + std::to_string(window.window) + " 0 300");
        return MainWindowShown(x.Display(), window) && window.x == 0 && window.y == 300;
    }));
    Click(x.Display(), icon, 1);
    EXPECT_TRUE(Eventually([&] { return !MainWindowShown(x.Display(), window); }))
        << "a second left click did not close the main window";
    EXPECT_TRUE(program.WaitFor("tray click closes main window", 1, 5)) << program.out;

    // The notification area goes away and comes back: the icon is added again.
    trayer->Stop();
    EXPECT_TRUE(Eventually([&] { return !TrayIconWindow(x.Display(), icon); }));
    trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start again";
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); }))
        << "the icon was not added to the new notification area";
    EXPECT_TRUE(
        Eventually([&] { return IconFactor(Grab(x.Display(), icon.window), expected) > 0; }));

    // The right click's menu: Logs, View Event by the mnemonics starts the viewer in
    // the working directory with the log's private copy in the runtime directory.
    ASSERT_TRUE(OpenMenu(x.Display(), icon, program, 1));
    X(x.Display(), "xdotool key l sleep 0.3 key e");
    ASSERT_TRUE(Eventually([&] { return !test::ReadText(home.File("viewed")).empty(); }));
    EXPECT_EQ(
        test::ReadText(home.File("viewed")),
        work.path() + " " + home.path() + "/kelvora-view/KelvoraEventLog.txt Kelvora Event Log\n");
    // Its Exit: the program ends with 0.
    ASSERT_TRUE(Eventually([&] { return ProgramWindows(x.Display()).size() == 1; }));
    ASSERT_TRUE(OpenMenu(x.Display(), icon, program, 2));
    X(x.Display(), "xdotool key x");
    EXPECT_EQ(program.WaitForExit(15), 0) << program.err;
}

// The registry file's line for a double value, as the program formats it.
std::string DoubleLine(const std::string& name, double value) {
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return linux_platform::RegeditDocument::FormatValue(name, kRegBinary, bytes);
}

// The menu's Properties opens the sheet on a real desktop; the Up key in the first
// number field moves its spinner, and Enter is OK: the value is stored, the sheet
// goes and the loop puts the settings in force.
TEST(X11Tray, ThePropertySheetOpensFromTheMenuAndItsOkStores) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start on " << x.Display();
    test::TempDir home, work;
    test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                 DesktopEnv(x.Display(), home), work.path());
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); })) << program.err;
    ASSERT_TRUE(OpenMenu(x.Display(), icon, program, 1));
    X(x.Display(), "xdotool key p");
    std::string sheet;
    ASSERT_TRUE(Eventually([&] {
        sheet = X(x.Display(), "xdotool search --onlyvisible --name '^Kelvora Properties$'");
        return !sheet.empty();
    })) << program.out;
    EXPECT_TRUE(program.WaitFor("property sheet opens", 1, 5));
    // The demo's Vccp1 is 1.65 V: one step up is position 166, stored as 166 x 0.01.
    X(x.Display(), "xdotool key --window " + sheet.substr(0, sheet.find('\n')) + " Up Return");
    ASSERT_TRUE(program.WaitFor("property sheet closed", 1, 10)) << program.out;
    EXPECT_NE(test::ReadText(home.File("r.reg")).find(DoubleLine("VoltNominal0", 166 * 0.01)),
              std::string::npos)
        << test::ReadText(home.File("r.reg"));
    EXPECT_TRUE(Eventually([&] {
        return X(x.Display(), "xdotool search --onlyvisible --name '^Kelvora Properties$'").empty();
    })) << "the closed sheet's window stayed";
}

// The menu's Logs > View Graph opens the history graph's window on a real desktop,
// and the next record the monitor adds draws it again.
TEST(X11Tray, TheHistoryGraphOpensFromTheMenuAndFollowsTheLog) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start on " << x.Display();
    test::TempDir home, work;
    test::WriteText(home.File("r.reg"),
                    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
                    "\"Log1\"=dword:00000001\n\"LogInterval\"=dword:00000000\n"
                    "\"LogIntervalSec\"=dword:00000001\n");
    test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                 DesktopEnv(x.Display(), home), work.path());
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); })) << program.err;
    ASSERT_TRUE(OpenMenu(x.Display(), icon, program, 1));
    X(x.Display(), "xdotool key l sleep 0.3 key g");
    ASSERT_TRUE(program.WaitFor("history graph opens", 1, 10)) << program.out;
    EXPECT_TRUE(Eventually([&] {
        return !X(x.Display(), "xdotool search --onlyvisible --name '^Kelvora History Graph$'")
                    .empty();
    })) << program.out;
    EXPECT_TRUE(program.WaitFor("history graph redrawn", 1, 15)) << program.out;
}

// Without port access the start-up shows why in a warning box titled "Kelvora";
// once it is answered, the program ends with exit code 1.
TEST(X11Tray, NoPortAccessIsAWarningBoxAndExitCodeOne) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    test::TempDir home, work;
    test::RunningKelvora program(
        {"--ui", "tray", "--registry", home.File("r.reg"), "--board",
         std::string(KELVORA_TEST_DIR) + "/boards/info/nt_without_driver.json"},
        DesktopEnv(x.Display(), home), work.path());
    std::string box;
    if (!Eventually([&] {
            box = X(x.Display(), "xdotool search --onlyvisible --name '^Kelvora$'");
            return !box.empty();
        })) {
        const int code = program.WaitForExit(1);  // collects what it said
        FAIL() << "no box on " << x.Display() << "; exit code " << code << "; " << program.err;
    }
    // A box just mapped may not take keys yet on a loaded machine: Enter is pressed
    // again until the box has gone and the program has ended.
    const std::string press = "xdotool key --window " + box.substr(0, box.find('\n')) + " Return";
    int code = -2;
    for (int tries = 0; tries < 15 && code == -2; ++tries) {
        X(x.Display(), press);
        code = program.WaitForExit(1);
    }
    EXPECT_EQ(code, 1) << program.err;
}

// Says, as a window manager would, which window is active: the root window itself,
// as large as the screen (a full-screen window in front), or none.
void SetActiveWindow(const std::string& display, bool fullScreen) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (fullScreen) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1,
                            &root);
    } else {
        xcb_delete_property(c, root, atom->atom);
    }
    std::free(atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // done
    xcb_disconnect(c);
}

// While a full-screen window is in front the icon on screen stays as it was, though
// the tick redraws it; once that window is gone the icon moves on again.
TEST(X11Tray, AFullScreenWindowInFrontHoldsTheIcon) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start on " << x.Display();
    test::TempDir home, work;
    // The demo's icon turns through three temperatures, one every 2 seconds.
    test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                 DesktopEnv(x.Display(), home), work.path());
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); })) << program.err;
    ASSERT_TRUE(program.WaitFor("icon redraw", 1, 10));
    SetActiveWindow(x.Display(), true);
    // A redraw of the tick that was under way when the window came to the front may
    // still reach the screen, and its pixels are painted a moment later: the picture
    // held is the one after the next redraw, once painted.
    const int before = test::RunningKelvora::Count(program.out, "icon redraw");
    ASSERT_TRUE(program.WaitFor("icon redraw", before + 1, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Picture held = Grab(x.Display(), icon.window);
    const int redraws = test::RunningKelvora::Count(program.out, "icon redraw");
    ASSERT_TRUE(program.WaitFor("icon redraw", redraws + 2, 10)) << "the icon turned twice";
    EXPECT_TRUE(Grab(x.Display(), icon.window).pixels == held.pixels) << "the icon changed";
    SetActiveWindow(x.Display(), false);
    EXPECT_TRUE(Eventually([&] { return Grab(x.Display(), icon.window).pixels != held.pixels; }))
        << "the icon did not move on once nothing was in front";
}

}  // namespace
}  // namespace kelvora::desktop_test
