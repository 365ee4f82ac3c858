/*
 * Tests the launcher with real files and real child processes. The ownership tests ask only for
 * the reason a registry file is refused, where an empty text means it is accepted. The launcher
 * tests then start shell scripts that leave a file behind as proof that they ran. Since a started
 * program runs on its own, the tests poll for that proof for a limited time.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/linux/spawn_launcher.h"
#include "support/temp_dir.h"

namespace kelvora {

using linux_platform::RegistryFileUnsafeReason;
using linux_platform::SpawnLauncher;
namespace {

// One permission layout: the modes of the registry file and of the directory holding it, and
// whether the pair should be accepted. A write bit for group or others on either one is enough for
// refusal, so file 0644 in directory 0775 fails.
struct Modes {
    const char* name;
    mode_t file, dir;
    bool safe;
};

class RegistryFileOwnership : public ::testing::TestWithParam<Modes> {};

TEST_P(RegistryFileOwnership, OnlyOwnerAndRootMayWrite) {
    const Modes& c = GetParam();
    test::TempDir tmp;
    const std::string dir = tmp.File("conf");
    const std::string file = dir + "/registry.reg";
    std::filesystem::create_directory(dir);
    test::WriteText(file, "REGEDIT4\n");
    // Modes are set explicitly after creation, because the process's umask would otherwise strip
    // bits such as group write from the cases that need them.
    chmod(file.c_str(), c.file);
    chmod(dir.c_str(), c.dir);
    const std::string why = RegistryFileUnsafeReason(file, geteuid());
    // Prints the refusal text on a mismatch, which tells which rule was applied.
    EXPECT_EQ(why.empty(), c.safe) << why;
    chmod(dir.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Modes, RegistryFileOwnership,
                         ::testing::Values(Modes{"Private", 0600, 0700, true},
                                           Modes{"ReadableByAll", 0644, 0755, true},
                                           Modes{"GroupWritableFile", 0664, 0755, false},
                                           Modes{"WorldWritableFile", 0646, 0755, false},
                                           Modes{"GroupWritableDirectory", 0644, 0775, false},
                                           Modes{"WorldWritableDirectory", 0644, 0777, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be examined must give a reason, not the empty text that stands for
// acceptance; the empty path is treated the same way.
TEST(RegistryFileOwnership, MissingFileOrNoFileIsNotTrusted) {
    test::TempDir tmp;
    EXPECT_FALSE(RegistryFileUnsafeReason(tmp.File("absent.reg"), geteuid()).empty());
    EXPECT_FALSE(RegistryFileUnsafeReason("", geteuid()).empty());
}

TEST(RegistryFileOwnership, AFileOfAnotherUserIsNotTrusted) {
    test::TempDir tmp;
    const std::string file = tmp.File("registry.reg");
    test::WriteText(file, "REGEDIT4\n");
    chmod(file.c_str(), 0600);
    // Root owns everything it creates: give the file away. Anyone else checks as a
    // user who is neither the owner nor root.
    unsigned viewer = geteuid() + 1;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        viewer = 0;
    }
    // Checks the wording as well as the refusal: mode 0600 has no write bit for others, so
    // ownership is what must be named.
    EXPECT_NE(RegistryFileUnsafeReason(file, viewer).find("another user"), std::string::npos);
}

// Polls up to 200 times at 10 ms, about two seconds in all, and returns as soon as the path
// exists. The last check counts a file that turned up during the final sleep.
bool AppearsSoon(const std::string& path) {
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(path);
}

TEST(SpawnLauncher, RunsTheProgramItselfOnlyFromASafeRegistryFile) {
    test::TempDir tmp;
    const std::string registry = tmp.File("registry.reg");
    test::WriteText(registry, "REGEDIT4\n");
    chmod(registry.c_str(), 0600);
    chmod(tmp.path().c_str(), 0700);
    // No shell: the path is the program, and a shell's words would not be split.
    const std::string program = tmp.File("warn prog");
    // The script marks its run by creating a file named after its own path plus .ran, so the space
    // in the name must survive the launch for the marker to appear where the test looks.
    test::WriteText(program, "#!/bin/sh\ntouch \"$0.ran\"\n");
    chmod(program.c_str(), 0700);

    SpawnLauncher safe(registry);
    safe.RunProgram(program);
    EXPECT_TRUE(AppearsSoon(program + ".ran"));

    // The first run's marker has to go, or the check after the second launch would find it.
    std::filesystem::remove(program + ".ran");
    chmod(registry.c_str(), 0666);
    SpawnLauncher unsafe(registry);
    unsafe.RunProgram(program);
    // A refusal leaves nothing to wait for, so a fixed pause gives a program that was started
    // after all time to leave its marker.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(program + ".ran"));
}

// A stand-in xdg-open first on PATH that notes what it was asked to open.
TEST(SpawnLauncher, HandsFilesThatAreNotProgramsAndTheLogsToXdgOpen) {
    test::TempDir tmp;
    const std::string registry = tmp.File("registry.reg");
    test::WriteText(registry, "REGEDIT4\n");
    chmod(registry.c_str(), 0600);
    chmod(tmp.path().c_str(), 0700);
    const std::string bin = tmp.File("bin");
    std::filesystem::create_directory(bin);
    test::WriteText(bin + "/xdg-open",
                    "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
    chmod((bin + "/xdg-open").c_str(), 0700);
    const std::string document = tmp.File("notes.txt");
    test::WriteText(document, "not a program\n");
    const char* oldPath = getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = oldPath != nullptr ? oldPath : "";
    setenv("PATH", (bin + ":" + saved).c_str(), 1);

    const auto opened = [&] {
        const std::string text = test::ReadText(bin + "/opened");
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    const auto waitFor = [&](int lines) {
        for (int i = 0; i < 200 && opened() < lines; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    SpawnLauncher launcher(registry);
    launcher.RunProgram(document);
    // Waiting for the first line before asking for the second fixes their order in the file; the
    // two openers are separate processes and could otherwise append in either order.
    waitFor(1);
    launcher.ViewFile("KelvoraEventLog.txt");
    waitFor(2);
    // Restored before the comparison so that later tests in this process see the usual search
    // path.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(test::ReadText(bin + "/opened"), document + "\nKelvoraEventLog.txt\n");
}

}  // namespace
}  // namespace kelvora
