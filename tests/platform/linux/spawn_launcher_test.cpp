#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/linux/spawn_launcher.h"
#include "platform/linux/trusted_path.h"
#include "support/other_user.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {

using linux_platform::RegistryFileUnsafeReason;
using linux_platform::SpawnLauncher;
using linux_platform::UntrustedProgramReason;
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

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
    chmod(file.c_str(), c.file);
    chmod(dir.c_str(), c.dir);
    const std::string why = RegistryFileUnsafeReason(file, geteuid());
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
                         test::CaseName());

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
    EXPECT_NE(RegistryFileUnsafeReason(file, viewer).find("another user"), std::string::npos);
}

// Programs run only from places no other user can change, which /tmp is not: the
// programs of these tests live below the working directory (the build tree), and the
// tests are skipped where that is no such place.
// A place no other user can change, for the programs the launcher may run: the build
// tree when it is one, else the home directory (a clone below /tmp is not).
std::string TrustedBase() {
    const std::string build = std::filesystem::current_path().string();
    const char* home = std::getenv("HOME");
    for (const std::string& base : {build, std::string(home != nullptr ? home : "")}) {
        if (!base.empty() && UntrustedProgramReason(base, ::geteuid()).empty())
            return base;
    }
    return build;
}

struct ProgramDir : test::TempDir {
    ProgramDir() : test::TempDir(TrustedBase()) { ::chmod(path().c_str(), 0700); }
    bool Trusted() const { return UntrustedProgramReason(path(), ::geteuid()).empty(); }
    // A registry file only its owner can write, whose programs the launcher may run.
    std::string SafeRegistry() const {
        const std::string registry = File("registry.reg");
        test::WriteText(registry, "REGEDIT4\n");
        ::chmod(registry.c_str(), 0600);
        return registry;
    }
};

// While it lives, the children of this process stay to be waited for (SIGCHLD as by
// default, not ignored).
class ChildrenWaitable {
  public:
    ChildrenWaitable() : previous_(std::signal(SIGCHLD, SIG_DFL)) {}
    ~ChildrenWaitable() { std::signal(SIGCHLD, previous_); }
    ChildrenWaitable(const ChildrenWaitable&) = delete;
    ChildrenWaitable& operator=(const ChildrenWaitable&) = delete;

  private:
    void (*previous_)(int);
};

// Waits for every child of this process to end; returns how many there were.
int WaitForChildren() {
    int ended = 0;
    while (::waitpid(-1, nullptr, 0) > 0)
        ++ended;
    return ended;
}

bool AppearsSoon(const std::string& path) {
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(path);
}

TEST(SpawnLauncher, RunsTheProgramItselfOnlyFromASafeRegistryFile) {
    ProgramDir tmp;
    if (!tmp.Trusted())
        GTEST_SKIP() << UntrustedProgramReason(tmp.path(), ::geteuid());
    const std::string registry = tmp.SafeRegistry();
    chmod(tmp.path().c_str(), 0700);
    // No shell: the path is the program, and a shell's words would not be split.
    const std::string program = tmp.File("warn prog");
    test::WriteText(program, "#!/bin/sh\ntouch \"$0.ran\"\n");
    chmod(program.c_str(), 0700);

    // The launcher never waits for what it starts; the test does, so that a program
    // started is a child to be found.
    const ChildrenWaitable waitable;
    SpawnLauncher safe(registry);
    safe.RunProgram(program);
    EXPECT_TRUE(AppearsSoon(program + ".ran"));
    EXPECT_GE(WaitForChildren(), 1);

    std::filesystem::remove(program + ".ran");
    chmod(registry.c_str(), 0666);
    SpawnLauncher unsafe(registry);
    unsafe.RunProgram(program);
    // Refused before any process was made: this process has no child at all.
    EXPECT_EQ(WaitForChildren(), 0);
    EXPECT_FALSE(std::filesystem::exists(program + ".ran"));
}

// The path is handed over as the file system spells it: a directory and a program
// whose names have characters code page 1252 lacks are found.
TEST(SpawnLauncher, FindsAProgramWhoseNameTheCodePageLacks) {
    ProgramDir tmp;
    if (!tmp.Trusted())
        GTEST_SKIP() << UntrustedProgramReason(tmp.path(), ::geteuid());
    const std::string registry = tmp.SafeRegistry();
    const std::string dir = tmp.File("\u0442\u0440\u0435\u0432\u043E\u0433\u0430");
    std::filesystem::create_directory(dir);
    chmod(dir.c_str(), 0700);
    const std::string program = dir + "/\u8B66\u544A";
    test::WriteText(program, "#!/bin/sh\ntouch \"$0.ran\"\n");
    chmod(program.c_str(), 0700);
    const ChildrenWaitable waitable;
    SpawnLauncher(registry).RunProgram(program);
    EXPECT_TRUE(AppearsSoon(program + ".ran"));
    EXPECT_GE(WaitForChildren(), 1);
}

TEST(SpawnLauncher, TheProgramStartsWithNoSignalBlocked) {
    ProgramDir tmp;
    if (!tmp.Trusted())
        GTEST_SKIP() << UntrustedProgramReason(tmp.path(), ::geteuid());
    const std::string registry = tmp.SafeRegistry();
    chmod(tmp.path().c_str(), 0700);
    const std::string program = tmp.File("mask");
    test::WriteText(program, "#!/bin/sh\ngrep SigBlk /proc/self/status > \"$0.out\"\n");
    chmod(program.c_str(), 0700);
    // The monitor blocks SIGINT and SIGTERM to take them from a descriptor.
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, &old);
    SpawnLauncher(registry).RunProgram(program);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(AppearsSoon(program + ".out"));
    for (int i = 0; i < 200 && test::ReadText(program + ".out").empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(test::ReadText(program + ".out"), "SigBlk:\t0000000000000000\n");
}

// A stand-in xdg-open first on PATH that notes what it was asked to open.
TEST(SpawnLauncher, HandsFilesThatAreNotProgramsAndTheLogsToXdgOpen) {
    ProgramDir tmp;
    if (!tmp.Trusted())
        GTEST_SKIP() << UntrustedProgramReason(tmp.path(), ::geteuid());
    const std::string registry = tmp.SafeRegistry();
    chmod(tmp.path().c_str(), 0700);
    const std::string bin = tmp.File("bin");
    std::filesystem::create_directory(bin);
    test::WriteText(bin + "/xdg-open",
                    "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
    chmod((bin + "/xdg-open").c_str(), 0700);
    const std::string document = tmp.File("notes.txt");
    test::WriteText(document, "not a program\n");
    const char* oldPath = getenv("PATH");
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
    waitFor(1);
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(launcher.ViewFile("KelvoraEventLog.txt", log), "");
    std::fclose(log);
    waitFor(2);
    setenv("PATH", saved.c_str(), 1);
    const std::string asked = test::ReadText(bin + "/opened");
    ASSERT_EQ(asked.rfind(document + "\n/", 0), 0u) << asked;
    EXPECT_TRUE(EndsWith(asked, "/kelvora-view/KelvoraEventLog.txt\n")) << asked;
}

// The viewer of the logs: the program $KELVORA_VIEWER names, else xdg-open; either
// gets the log's name as its one argument and starts in the current directory.
struct ViewerCase {
    const char* name;
    const char* viewerVariable;  // null: unset; "@" stands for the stand-in viewer
    const char* expected;        // which stand-in opened the log
};

void PrintTo(const ViewerCase& c, std::ostream* os) {
    *os << c.name;
}

class LogViewer : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(LogViewer, KelvoraViewerWhenSetElseXdgOpen) {
    const ViewerCase& c = GetParam();
    test::TempDir tmp;
    const std::string bin = tmp.File("bin");
    std::filesystem::create_directory(bin);
    const std::string noteArgs =
        "printf '%s %s %s\\n' \"$(basename \"$0\")\" \"$1\" \"$(pwd)\" >> \"" + tmp.path() +
        "/opened\"\n";
    for (const char* stand : {"xdg-open", "viewer"}) {
        test::WriteText(bin + "/" + stand, "#!/bin/sh\n" + noteArgs);
        chmod((bin + "/" + stand).c_str(), 0700);
    }
    const char* oldPath = getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    const char* oldViewer = getenv("KELVORA_VIEWER");
    const bool hadViewer = oldViewer != nullptr;
    const std::string savedViewer = hadViewer ? oldViewer : "";
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    if (c.viewerVariable == nullptr) {
        unsetenv("KELVORA_VIEWER");
    } else {
        const std::string v = c.viewerVariable;
        setenv("KELVORA_VIEWER", v == "@" ? (bin + "/viewer").c_str() : v.c_str(), 1);
    }
    SpawnLauncher launcher("");
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(launcher.ViewFile("KelvoraHistoryLog.txt", log), "");
    std::fclose(log);
    const std::string opened = tmp.File("opened");
    const bool appeared = AppearsSoon(opened);
    for (int i = 0; i < 200 && test::ReadText(opened).find('\n') == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", savedPath.c_str(), 1);
    if (hadViewer) {
        setenv("KELVORA_VIEWER", savedViewer.c_str(), 1);
    } else {
        unsetenv("KELVORA_VIEWER");
    }
    ASSERT_TRUE(appeared);
    const std::string cwd = std::filesystem::current_path().string();
    // The one argument: the private copy of the log, by its absolute path.
    const std::string line = test::ReadText(opened);
    const std::string head = std::string(c.expected) + " /";
    const std::string tail = "/kelvora-view/KelvoraHistoryLog.txt " + cwd + "\n";
    EXPECT_EQ(line.rfind(head, 0), 0u) << line;
    EXPECT_TRUE(EndsWith(line, tail)) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, LogViewer,
                         ::testing::Values(ViewerCase{"Unset", nullptr, "xdg-open"},
                                           ViewerCase{"Empty", "", "xdg-open"},
                                           ViewerCase{"ByPath", "@", "viewer"},
                                           ViewerCase{"ByNameOnPath", "viewer", "viewer"}),
                         test::CaseName());

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

using linux_platform::ProgramUnsafeReason;

// The ways another user could have the monitor run a program of theirs, and the
// safe case that must still run. Each case lays out a registry file and a program
// in a directory only the user can write, then changes one thing.
TEST(LauncherRules, OnlyAProgramNoOneElseCanChangeRuns) {
    struct Case {
        const char* what;
        bool rootOnly;
        const char* reason;  // part of the refusal; null: it runs
        // Returns the program path to judge.
        std::string (*prepare)(const std::string& dir, std::string& registry);
    };
    const Case cases[] = {
        {"the user's own program", false, nullptr,
         [](const std::string& dir, std::string&) { return dir + "/bin/warn"; }},
        {"through a link to the user's own program", false, nullptr,
         [](const std::string& dir, std::string&) {
             ::symlink((dir + "/bin/warn").c_str(), (dir + "/bin/link").c_str());
             return dir + "/bin/link";
         }},
        {"a relative name", false, "its path is not absolute",
         [](const std::string&, std::string&) { return std::string("bin/warn"); }},
        {"a program others may write", false, "is writable by others than its owner",
         [](const std::string& dir, std::string&) {
             ::chmod((dir + "/bin/warn").c_str(), 0777);
             return dir + "/bin/warn";
         }},
        {"a directory others may write", false, "the directory",
         [](const std::string& dir, std::string&) {
             ::chmod((dir + "/bin").c_str(), 0777);
             return dir + "/bin/warn";
         }},
        {"a link into /tmp", false, "/tmp is writable by others",
         [](const std::string& dir, std::string&) {
             ::symlink("/tmp", (dir + "/bin/tmp").c_str());
             return dir + "/bin/tmp/warn";
         }},
        {"a program of another user", true, "belongs to another user",
         [](const std::string& dir, std::string&) {
             test::GiveToOtherUser(dir + "/bin/warn");
             return dir + "/bin/warn";
         }},
        {"a registry file that is a link to another user's file", true, "the registry file",
         [](const std::string& dir, std::string& registry) {
             const std::string theirs = dir + "/theirs.reg";
             test::WriteText(theirs, "REGEDIT4\n");
             ::chmod(theirs.c_str(), 0644);
             test::GiveToOtherUser(theirs);
             registry = dir + "/link.reg";
             ::symlink(theirs.c_str(), registry.c_str());
             return dir + "/bin/warn";
         }},
        {"a registry file others may write", false, "the registry file",
         [](const std::string&, std::string& registry) {
             ::chmod(registry.c_str(), 0666);
             return registry.substr(0, registry.rfind('/')) + "/bin/warn";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && !test::IsRoot())
            continue;
        ProgramDir dir;
        if (!dir.Trusted())
            GTEST_SKIP()
                << "neither the build tree nor the home directory is a place no one else can write";
        ASSERT_EQ(::mkdir(dir.File("bin").c_str(), 0755), 0);
        test::WriteText(dir.File("bin/warn"), "#!/bin/sh\ntouch \"$0.ran\"\n");
        ASSERT_EQ(::chmod(dir.File("bin/warn").c_str(), 0755), 0);
        std::string registry = dir.File("registry.reg");
        test::WriteText(registry, "REGEDIT4\n");
        ASSERT_EQ(::chmod(registry.c_str(), 0600), 0);
        const std::string program = c.prepare(dir.path(), registry);
        const std::string why = ProgramUnsafeReason(program, registry, ::geteuid());
        if (c.reason == nullptr) {
            EXPECT_EQ(why, "");
            SpawnLauncher(registry).RunProgram(program);
            EXPECT_TRUE(AppearsSoon(program + ".ran"));
        } else {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
}

}  // namespace
}  // namespace kelvora
