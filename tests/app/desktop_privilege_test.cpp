// The desktop front end never runs with port access: not on the real ports, whoever
// starts it, and not started with privileges its caller lacked (file capabilities);
// and as root it starts without the variables that would have Qt load code from a
// place they name.
#include "app/desktop_privilege.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_choice.h"
#include "app/options.h"
#include "support/other_user.h"
#include "support/run_kelvora.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

constexpr char kPortsLine[] =
    "kelvora: the desktop front end never runs with port access: run `kelvora --hardware "
    "--serve` as root and `kelvora --connect` as the desktop user (--ui console runs on the "
    "ports without it)\n";
constexpr char kStartedWithPrivilegesLine[] =
    "kelvora: the desktop front end never runs with privileges the program was started with "
    "(file capabilities, set-user-ID): run `kelvora --hardware --serve` as root and `kelvora "
    "--connect` as the desktop user\n";

bool Parse(const std::vector<std::string>& args, Options& o) {
    std::vector<const char*> argv = {"kelvora"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::string error;
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}

std::string Shown(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& a : args)
        shown += a + " ";
    return shown;
}

// Which runs of the desktop front end are refused, and which line says so.
TEST(DesktopPrivilege, TheDesktopIsRefusedOnThePortsAndWhenStartedWithPrivileges) {
    const struct {
        std::vector<std::string> args;
        ProcessPrivilege privilege;
        const char* line;  // without its newline; empty: the desktop may run
    } cases[] = {
        {{"--hardware"}, {0, false}, kPortsLine},
        {{"--hardware", "--ui", "tray"}, {0, false}, kPortsLine},
        // Whoever runs it: a user with CAP_SYS_RAWIO given by other means too.
        {{"--hardware", "--ui", "tray"}, {1000, false}, kPortsLine},
        {{"--ui", "tray"}, {1000, true}, kStartedWithPrivilegesLine},
        {{"--render", "out"}, {1000, true}, kStartedWithPrivilegesLine},
        {{"--hardware"}, {1000, true}, kStartedWithPrivilegesLine},
        // A simulated board or the kernel's sensors, as root or a user: no port access.
        {{"--ui", "tray"}, {0, false}, ""},
        {{"--board", "alarm-demo", "--ui", "tray"}, {1000, false}, ""},
        {{"--render", "out"}, {0, false}, ""},
        {{"--hwmon", "--ui", "tray"}, {0, false}, ""},
    };
    for (const auto& c : cases) {
        Options o;
        ASSERT_TRUE(Parse(c.args, o)) << Shown(c.args);
        std::string expected = c.line;
        if (!expected.empty())
            expected.pop_back();
        EXPECT_EQ(DesktopRefusalLine(o, c.privilege), expected)
            << Shown(c.args) << "euid " << c.privilege.effectiveUid << " secure "
            << c.privilege.secureExec;
    }
}

// The console, --once and --info on the ports never start the desktop front end, so
// nothing refuses them.
TEST(DesktopPrivilege, TheConsoleAndTheOneShotCommandsOnThePortsRunWithoutTheDesktop) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--hardware", "--ui", "console"},
          {"--hardware", "--ui", "none"},
          {"--hardware", "--once"},
          {"--hardware", "--info", "--json"}}) {
        Options o;
        ASSERT_TRUE(Parse(args, o)) << Shown(args);
        EXPECT_EQ(ChooseDesktop(o, ":0", nullptr), DesktopUse::None) << Shown(args);
    }
}

// Both programs, as a user starts them: `kelvora --hardware` on a desktop (the tray
// by default), --ui tray, and kelvora-qt itself, which the kelvora program hands the
// desktop over to. One line, exit code 2, and no Qt: a display that cannot be
// opened is never reached.
TEST(DesktopPrivilege, BothProgramsRefuseTheTrayOnThePortsInOneLine) {
    test::TempDir home;
    const std::vector<std::string> sandbox = {"HOME=" + home.path(),
                                              "XDG_RUNTIME_DIR=" + home.path(),
                                              "KELVORA_LOCK_DIR=" + home.path(), "QT_QPA_PLATFORM"};
    const struct {
        const char* program;
        std::vector<std::string> args;
        std::vector<std::string> display;
    } cases[] = {
        {KELVORA_BINARY, {"--hardware"}, {"DISPLAY=:4093", "WAYLAND_DISPLAY"}},
        {KELVORA_BINARY, {"--hardware"}, {"DISPLAY", "WAYLAND_DISPLAY=kelvora-none"}},
        {KELVORA_BINARY, {"--hardware", "--ui", "tray"}, {"DISPLAY", "WAYLAND_DISPLAY"}},
        {KELVORA_DESKTOP_BINARY, {"--hardware"}, {"DISPLAY=:4093", "WAYLAND_DISPLAY"}},
        {KELVORA_DESKTOP_BINARY, {"--hardware", "--ui", "tray"}, {"DISPLAY=:4093"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> env = sandbox;
        env.insert(env.end(), c.display.begin(), c.display.end());
        const test::ProgramRun run = test::RunProgramFile(c.program, c.args, env, home.path());
        EXPECT_EQ(run.exitCode, 2) << c.program << " " << Shown(c.args) << run.err;
        EXPECT_EQ(run.err, kPortsLine) << c.program << " " << Shown(c.args);
        EXPECT_EQ(run.out, "");
    }
}

// Copies of both programs with a file capability (setcap cap_sys_rawio+ep), started
// by another user: the kernel marks the start as privileged (AT_SECURE), and the
// desktop front end is refused, on a simulated board too. The same copies without
// the capability go on to Qt, which cannot open the display: the line shows it.
TEST(DesktopPrivilege, ProgramsGivenFileCapabilitiesRefuseTheDesktop) {
    if (!test::IsRoot())
        GTEST_SKIP() << "giving a file capability and starting it as another user needs root";
    const char* ci = std::getenv("CI");
    if (std::system("command -v setcap >/dev/null 2>&1") != 0) {
        if (ci != nullptr && std::string(ci) == "true")
            FAIL() << "setcap is missing (CI installs libcap2-bin through .ci/run)";
        GTEST_SKIP() << "setcap is not installed (apt-get install libcap2-bin)";
    }
    test::TempDir bin, home;
    ASSERT_EQ(::chmod(bin.path().c_str(), 0755), 0);
    ASSERT_TRUE(test::GiveToOtherUser(home.path()));
    const std::string kelvora = bin.File("kelvora"), desktop = bin.File("kelvora-qt");
    namespace fs = std::filesystem;
    fs::copy_file(KELVORA_BINARY, kelvora);
    fs::copy_file(KELVORA_DESKTOP_BINARY, desktop);
    const std::vector<std::string> env = {"HOME=" + home.path(),
                                          "XDG_RUNTIME_DIR=" + home.path(),
                                          "KELVORA_LOCK_DIR=" + home.path(),
                                          "DISPLAY=:4093",
                                          "WAYLAND_DISPLAY",
                                          "QT_QPA_PLATFORM"};
    const std::vector<std::string> tray = {"--ui", "tray", "--registry", home.File("r.reg")};
    const std::string noDisplay =
        "kelvora: cannot open the display \":4093\" (--ui console runs without one)\n";
    for (const std::string& program : {kelvora, desktop}) {
        const test::ProgramRun plain = test::RunProgramFile(program, tray, env, home.path(), true);
        EXPECT_EQ(plain.exitCode, 2) << program << ": " << plain.err;
        EXPECT_EQ(plain.err, noDisplay) << program;
    }
    for (const std::string& program : {kelvora, desktop}) {
        const std::string setcap = "setcap cap_sys_rawio+ep '" + program + "'";
        ASSERT_EQ(std::system(setcap.c_str()), 0) << setcap;
        for (const std::vector<std::string>& args :
             {tray, std::vector<std::string>{"--render", home.File("out")}}) {
            const test::ProgramRun run =
                test::RunProgramFile(program, args, env, home.path(), true);
            EXPECT_EQ(run.exitCode, 2) << program << " " << Shown(args) << run.err;
            EXPECT_EQ(run.err, kStartedWithPrivilegesLine) << program << " " << Shown(args);
        }
    }
    EXPECT_FALSE(fs::exists(home.File("out")));
}

// As root every variable that names code is gone before Qt starts, and a session bus
// address that runs a program; what only chooses among the installed plugins, the
// display and the other variables stay. Another user keeps them all.
TEST(DesktopPrivilege, AsRootTheVariablesThatNameCodeAreDroppedBeforeQtStarts) {
    const std::vector<std::string> names(CodeLoadingVariables().begin(),
                                         CodeLoadingVariables().end());
    for (const char* expected : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "GTK_MODULES",
                                 "GIO_EXTRA_MODULES", "LIBGL_DRIVERS_PATH"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const unsigned euid : {0u, 1000u}) {
        std::vector<std::unique_ptr<test::ScopedEnv>> planted;
        for (const std::string& name : names)
            planted.push_back(std::make_unique<test::ScopedEnv>(name.c_str(), "/tmp/planted"));
        test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unixexec:path=/tmp/planted/bus");
        test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
        test::ScopedEnv display("DISPLAY", ":7");
        DropCodeLoadingVariables({euid, false});
        for (const std::string& name : names)
            EXPECT_EQ(std::getenv(name.c_str()) == nullptr, euid == 0) << name << " euid " << euid;
        EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr, euid == 0) << euid;
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
        EXPECT_STREQ(std::getenv("DISPLAY"), ":7");
    }
    // The session bus of an ordinary session stays.
    test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/0/bus;unixexec:path=/x");
    DropCodeLoadingVariables({0, false});
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/0/bus");
}

// The addresses through which the D-Bus library would start a program are left out;
// the others stay, in their order.
TEST(DesktopPrivilege, ASessionBusAddressThatStartsAProgramIsLeftOut) {
    const struct {
        const char* addresses;
        const char* kept;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
        {"unix:abstract=/tmp/dbus-x,guid=0123", "unix:abstract=/tmp/dbus-x,guid=0123"},
        {"tcp:host=localhost,port=4000;autolaunch:", "tcp:host=localhost,port=4000;autolaunch:"},
        {"", ""},
        {"unixexec:path=/tmp/x", ""},
        {"unix:path=/run/user/1000/bus;unixexec:path=/tmp/x,argv0=bus",
         "unix:path=/run/user/1000/bus"},
        {";unixexec:path=/tmp/x;;unix:path=/b;", "unix:path=/b"},
        {"unix:path=/tmp/unixexec:path=x", "unix:path=/tmp/unixexec:path=x"},  // merely reads so
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutProgramAddresses(c.addresses), c.kept) << c.addresses;
}

}  // namespace
}  // namespace kelvora
