// The tray run as root on a simulated board, on a real X server (Xvfb), with the
// environment a user's `sudo -E` passes on: plugins planted in QT_PLUGIN_PATH and
// QT_QPA_PLATFORM_PLUGIN_PATH and a session bus address that runs a program. None of
// them is loaded or run; a user's own tray keeps them (with the user's rights).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/other_user.h"
#include "support/planted_plugin.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "x11_session.h"

namespace kelvora::desktop_test {
namespace {

constexpr char kNoTrayLine[] = "kelvora: the desktop has no notification area for the icon";

TEST(X11Tray, ATrayAsRootLoadsNoPlantedPluginAndRunsNoBusProgram) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const test::PlantedPlugins plugins;
    test::TempDir home, work;
    // The "bus" a user names: a program that leaves a mark and ends.
    const std::string bus = home.File("bus"), mark = home.File("bus-ran");
    test::WriteText(bus, "#!/bin/sh\ntouch '" + mark + "'\n");
    ASSERT_EQ(::chmod(bus.c_str(), 0755), 0);
    const std::string dir = plugins.Directory();
    test::RunningKelvora program(
        {"--ui", "tray", "--registry", home.File("r.reg")},
        DesktopEnv(x.Display(), home,
                   {"QT_PLUGIN_PATH=" + dir, "QT_QPA_PLATFORM_PLUGIN_PATH=" + dir,
                    "QT_QPA_GENERIC_PLUGINS=kelvoraplanted",
                    "DBUS_SESSION_BUS_ADDRESS=unix:path=" + home.File("no-bus") +
                        ";unixexec:path=" + bus}),
        work.path());
    // No notification area: the line that says so comes once Qt has started and the
    // front end is made.
    ASSERT_TRUE(program.WaitFor(kNoTrayLine, 1, 20, true)) << program.err;
    EXPECT_EQ(program.SignalAndWait(SIGTERM, 15), 0) << program.err;
    const bool root = test::IsRoot();
    // The variables are dropped for root alone: a user's own tray keeps them.
    EXPECT_EQ(program.err.find(test::kPlantedPluginLoaded) == std::string::npos, root)
        << program.err;
    EXPECT_EQ(std::filesystem::exists(mark), !root) << program.err;
}

}  // namespace
}  // namespace kelvora::desktop_test
