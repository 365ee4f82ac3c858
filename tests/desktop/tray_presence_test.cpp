// The tray where the desktop has no notification area, or one that comes late, at a
// screen scale of 2, with a tooltip that looks like markup, and where no display can
// be opened: on a real X server (Xvfb, Debian's XEmbed notification area trayer) as a
// user meets it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "x11_session.h"

namespace kelvora::desktop_test {
namespace {

constexpr char kNoTrayLine[] =
    "kelvora: the desktop has no notification area for the icon; the main window stands in "
    "for it, and closing it ends Kelvora\n";

// Escape on the main window: Cancel, which closes it. A window just mapped may not
// take keys yet on a loaded machine: pressed again until the window has gone.
bool CloseMainWindow(const std::string& display) {
    return Eventually([&] {
        Geometry window;
        if (!MainWindowShown(display, window))
            return true;
        X(display, "xdotool key --window " + std::to_string(window.window) + " Escape");
        return false;
    });
}

// Without a notification area the program says so, opens its main window, and
// closing that window ends it (exit code 0, through Exit's destroy sequence).
TEST(X11Tray, WithoutANotificationAreaTheMainWindowStandsInAndClosingItEnds) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    test::TempDir home, work;
    test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                 DesktopEnv(x.Display(), home), work.path());
    Geometry window;
    ASSERT_TRUE(Eventually([&] { return MainWindowShown(x.Display(), window); }))
        << (program.WaitFor("\x01", 1, 1), program.out) << program.err;
    ASSERT_TRUE(program.WaitFor(kNoTrayLine, 1, 5, true)) << program.err;
    EXPECT_TRUE(program.WaitFor("command open", 1, 5)) << program.out;
    ASSERT_TRUE(CloseMainWindow(x.Display()));
    EXPECT_EQ(program.WaitForExit(15), 0) << program.err;
    EXPECT_EQ(test::RunningKelvora::Count(program.out, "exit"), 1) << program.out;
    EXPECT_EQ(test::RunningKelvora::Count(program.err, "\n"), 1) << "one line: " << program.err;
}

// A notification area that comes after the start gets the icon, and from then on
// closing the main window leaves the program running in the tray.
TEST(X11Tray, ANotificationAreaThatComesLaterGetsTheIconAndTheProgramStays) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    test::TempDir home, work;
    test::WriteText(home.File("r.reg"), kFirstTemperatureRegistry);
    test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                 DesktopEnv(x.Display(), home), work.path());
    Geometry window, icon;
    ASSERT_TRUE(Eventually([&] { return MainWindowShown(x.Display(), window); })) << program.err;
    ASSERT_TRUE(program.WaitFor(kNoTrayLine, 1, 5, true)) << program.err;
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "trayer did not come";
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); }))
        << "the icon was not embedded in the notification area that came";
    const TrayIconImage expected = FirstTemperatureIcon();
    EXPECT_TRUE(Eventually([&] {
        return IconFactor(Grab(x.Display(), icon.window), expected) > 0;
    })) << "the icon on screen is not the model's picture";
    ASSERT_TRUE(CloseMainWindow(x.Display()));
    EXPECT_EQ(program.WaitForExit(2), -2) << "the program ended with its window: " << program.err;
    EXPECT_TRUE(TrayIconWindow(x.Display(), icon));
    EXPECT_EQ(program.SignalAndWait(SIGTERM, 15), 0) << program.err;
}

// At a screen scale of 2 every pixel of the icon is a square of whole device pixels,
// the largest the notification area's place holds.
TEST(X11Tray, AtScaleTwoEveryIconPixelIsASquareOfWholeDevicePixels) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    for (const int height : {32, 40}) {
        SCOPED_TRACE("trayer --height " + std::to_string(height));
        const std::unique_ptr<Child> trayer = StartTrayer(x.Display(), height);
        ASSERT_NE(trayer, nullptr) << "trayer did not come";
        test::TempDir home, work;
        test::WriteText(home.File("r.reg"), kFirstTemperatureRegistry);
        test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                     DesktopEnv(x.Display(), home, {"QT_SCALE_FACTOR=2"}),
                                     work.path());
        Geometry icon;
        ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon, height); }))
            << program.err;
        // The place's height in device pixels, less the panel's margins, decides the
        // factor: 1 in a 30-pixel place, 2 in a 38-pixel one.
        const int expectedFactor = (height - 2) / 16;
        const TrayIconImage expected = FirstTemperatureIcon();
        int factor = 0;
        EXPECT_TRUE(Eventually([&] {
            factor = IconFactor(Grab(x.Display(), icon.window), expected);
            return factor == expectedFactor;
        })) << "the icon on screen at factor "
            << factor << " in a place of " << icon.width << " x " << icon.height;
        EXPECT_EQ(program.SignalAndWait(SIGTERM, 15), 0) << program.err;
    }
}

// A channel named like markup shows in the tooltip as its name, on one line: the
// tooltip is as wide as the text and one line high.
TEST(X11Tray, TheTooltipShowsMarkupAsPlainTextOnOneLine) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "trayer did not come";
    test::TempDir home, work;
    test::WriteText(home.File("r.reg"),
                    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
                    "\"TempLabel3\"=\"<b>BIG</b>\"\n\"TempToolTip0\"=dword:00000000\n"
                    "\"TempToolTip1\"=dword:00000000\n\"TempToolTip2\"=dword:00000001\n");
    test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                 DesktopEnv(x.Display(), home), work.path());
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); })) << program.err;
    // The tooltip holds the first cycle's text from the first redraw on.
    ASSERT_TRUE(program.WaitFor("icon redraw", 1, 10));
    Geometry tip;
    ASSERT_TRUE(Eventually([&] {
        X(x.Display(), "xdotool mousemove 400 500 sleep 0.2 mousemove " +
                           std::to_string(icon.x + icon.width / 2) + " " +
                           std::to_string(icon.y + icon.height / 2) + " sleep 1.5");
        for (const Geometry& g : ProgramWindows(x.Display())) {
            if (g.window != icon.window && g.y >= icon.y + icon.height) {
                tip = g;
                return true;
            }
        }
        return false;
    })) << "no tooltip came";
    // "<b>BIG</b>:NN.N°C; Chassis:NNNN" on one line is about ten times as wide as
    // high; taken as markup it wraps into three lines of bold "BIG" and the rest.
    EXPECT_GT(tip.width, 6 * tip.height) << tip.width << " x " << tip.height;
    EXPECT_EQ(program.SignalAndWait(SIGTERM, 15), 0) << program.err;
}

// No platform can start (a Wayland display with no compositor behind it, an X
// display with no server): one line naming the display, exit code 2, and Qt's own
// messages are not shown.
TEST(DesktopStart, ADisplayThatCannotBeOpenedIsOneLineAndExitCodeTwo) {
    test::TempDir home;
    const struct {
        std::vector<std::string> env;
        std::string named;
    } cases[] = {
        {{"DISPLAY", "WAYLAND_DISPLAY=kelvora-no-compositor"}, "kelvora-no-compositor"},
        {{"DISPLAY=:4093", "WAYLAND_DISPLAY"}, ":4093"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> env = {"HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(),
                                        "KELVORA_LOCK_DIR=" + home.path(), "QT_QPA_PLATFORM"};
        env.insert(env.end(), c.env.begin(), c.env.end());
        const test::ProgramRun run =
            test::RunKelvora({"--ui", "tray", "--registry", home.File("r.reg")}, env);
        EXPECT_EQ(run.exitCode, 2) << c.named << ": " << run.err;
        EXPECT_EQ(run.err, "kelvora: cannot open the display \"" + c.named +
                               "\" (--ui console runs without one)\n");
    }
}

}  // namespace
}  // namespace kelvora::desktop_test
