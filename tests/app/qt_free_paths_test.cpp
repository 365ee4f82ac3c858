// The kelvora program loads no Qt on any path that shows no tray: one-shot commands,
// simulated runs and the console, even on a desktop. The tray and --render are the
// desktop program's, which it hands over to; without that program it says so.
#include <gtest/gtest.h>

#include <signal.h>
#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

struct Place {
    test::TempDir home, work;
    std::vector<std::string> Env(const std::string& extra = "") const {
        std::vector<std::string> env = {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
                                        "XDG_RUNTIME_DIR=" + home.path(),
                                        "KELVORA_REGISTRY=" + home.path() + "/r.reg",
                                        // A desktop is named: these paths still show none.
                                        "DISPLAY=:0"};
        if (!extra.empty())
            env.push_back(extra);
        return env;
    }
};

bool MapsQt(const std::string& text) {
    return text.find("libQt6") != std::string::npos;
}

TEST(QtFreePaths, OneShotCommandsAndSimulatedRunsLoadNoQt) {
    const std::vector<std::vector<std::string>> runs = {
        {"--once"},           {"--once", "--json"}, {"--info"},
        {"--info", "--json"}, {"--simulate", "6"},  {"--simulate", "6", "--ui", "console"},
    };
    for (const std::vector<std::string>& args : runs) {
        Place place;
        const test::ProgramRun run =
            test::RunKelvora(args, place.Env("LD_DEBUG=files"), place.work.path());
        ASSERT_EQ(run.exitCode, 0) << args[0] << run.err;
        // The loader's list of the files it opens names the C library ...
        EXPECT_NE(run.err.find("libc.so.6"), std::string::npos) << args[0];
        // ... and no Qt library.
        EXPECT_FALSE(MapsQt(run.err)) << args[0];
    }
}

std::string ReadMaps(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(QtFreePaths, TheConsoleOnTheRealClockMapsNoQt) {
    Place place;
    test::RunningKelvora monitor({"--ui", "console"}, place.Env(), place.work.path());
    ASSERT_TRUE(monitor.WaitFor("tooltip:", 1, 20)) << monitor.err;
    const std::string maps = ReadMaps(monitor.Pid());
    EXPECT_NE(maps.find("libc.so.6"), std::string::npos) << maps;
    EXPECT_FALSE(MapsQt(maps)) << maps;
    EXPECT_EQ(monitor.SignalAndWait(SIGTERM, 10), 0);
}

// Every signal that ends a console run ends it through the destroy sequence (the trace's
// "exit", exit code 0): Ctrl+C, kill, a closed terminal, Ctrl+\.
TEST(QtFreePaths, EveryEndSignalEndsTheConsoleRunThroughTheDestroySequence) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        Place place;
        test::RunningKelvora monitor({"--ui", "console", "--trace"}, place.Env(),
                                     place.work.path());
        ASSERT_TRUE(monitor.WaitFor("tooltip:", 1, 20)) << monitor.err;
        EXPECT_EQ(monitor.SignalAndWait(sig, 10), 0) << monitor.err;
        EXPECT_EQ(test::RunningKelvora::Count(monitor.out, " exit\n"), 1) << monitor.out;
    }
}

// What the checks above would see if Qt were loaded.
TEST(QtFreePaths, RenderHandsOverToTheDesktopProgramWhichLoadsQt) {
    Place place;
    const test::ProgramRun run = test::RunKelvora({"--render", place.work.File("pictures")},
                                                  place.Env("LD_DEBUG=files"), place.work.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    EXPECT_NE(run.err.find("libQt6Widgets"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(place.work.File("pictures/main-window.png")));
}

struct ShellRun {
    int exitCode = -1;
    std::string output;
};

ShellRun Shell(const std::string& command) {
    ShellRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy of kelvora with no kelvora-qt beside it (and none installed) cannot show
// the desktop: one line says so, exit code 2, and nothing is written.
TEST(QtFreePaths, WithoutTheDesktopProgramTheTrayAndRenderEndInOneLine) {
    if (std::filesystem::exists(KELVORA_DESKTOP_PROGRAM))
        GTEST_SKIP() << "a desktop program is installed at " << KELVORA_DESKTOP_PROGRAM;
    Place place;
    const std::string copy = place.home.File("kelvora");
    std::filesystem::copy_file(KELVORA_BINARY, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    for (const std::string args : {"--render pictures", "--ui tray"}) {
        const ShellRun run =
            Shell("cd " + place.work.path() + " && KELVORA_LOCK_DIR=" + place.home.path() + " " +
                  copy + " " + args + " 2>&1");
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("the desktop front end is not installed"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
        EXPECT_EQ(test::FilesBelow(place.work.path()), std::vector<std::string>{}) << args;
    }
}

// The installed tree moved elsewhere (a package unpacked into another root): kelvora
// finds kelvora-qt where the install put it relative to itself, and --render draws.
TEST(QtFreePaths, AnInstalledTreeElsewhereFindsItsDesktopProgram) {
    Place place;
    const std::filesystem::path bin = place.home.File("usr/bin");
    const std::filesystem::path desktop = bin / KELVORA_DESKTOP_PROGRAM_FROM_BIN;
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(desktop.parent_path());
    std::filesystem::copy_file(KELVORA_BINARY, bin / "kelvora");
    std::filesystem::copy_file(KELVORA_DESKTOP_BINARY, desktop);
    const ShellRun run =
        Shell("cd " + place.work.path() + " && KELVORA_LOCK_DIR=" + place.home.path() +
              " KELVORA_REGISTRY=" + place.home.path() + "/r.reg " + (bin / "kelvora").string() +
              " --render pictures 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(place.work.File("pictures/main-window.png"))) << run.output;
}

}  // namespace
}  // namespace kelvora
