// Names planted where the logs go (the working directory may be anyone's): nothing
// is written through them or emptied, the log is off as for any log that cannot be
// opened, and the reason is said once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "logs/log_files.h"
#include "support/other_user.h"
#include "support/sim_system.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

struct Plant {
    const char* name;
    bool rootOnly;
    void (*plant)(const char* log);
    const char* why;
};

class PlantedLog : public ::testing::TestWithParam<Plant> {};

// "protected" stands for a file the monitor's user may write but must not: a planted
// link or second name would have the log written into it, or emptied by a clear.
TEST_P(PlantedLog, IsNeitherWrittenNorEmptiedAndTurnsTheLogOff) {
    const Plant& c = GetParam();
    if (c.rootOnly && !test::IsRoot())
        GTEST_SKIP() << "needs root to plant as another user";
    for (int clear : {0, 1}) {
        SCOPED_TRACE(clear == 0 ? "start-up" : "clear command");
        test::ScopedWorkDir dir;
        test::WriteText("protected", "keep me\n");
        c.plant(kEventLogName);
        c.plant(kHistoryLogName);
        test::SimSystem sys("{}");
        std::vector<std::string> said;
        sys.logOpener.SetReport([&said](const std::string& m) { said.push_back(m); });
        System& s = *sys;
        s.settings.Log[0] = s.settings.Log[1] = 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20);  // a FIFO opened for writing would wait for a reader forever
            OpenEventLog(s, clear);
            OpenHistoryLog(s, clear);
            OpenEventLog(s, clear);
            const bool off = s.settings.Log[0] == 0 && s.settings.Log[1] == 0 &&
                             s.logs.eventLog == nullptr && s.logs.historyLog == nullptr;
            const std::string first =
                said.empty() ? "" : "not writing the log " + std::string(kEventLogName) + ": it ";
            const bool toldOnce = said.size() == 2 && said[0] == first + c.why;
            ::_exit(off && toldOnce ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(test::ReadText("protected"), "keep me\n");
        EXPECT_EQ(::access("created", F_OK), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlantedLog,
    ::testing::Values(Plant{"LinkToAnotherFile", false,
                            [](const char* log) { ASSERT_EQ(::symlink("protected", log), 0); },
                            "is a symbolic link"},
                      Plant{"LinkToAMissingFile", false,
                            [](const char* log) { ASSERT_EQ(::symlink("created", log), 0); },
                            "is a symbolic link"},
                      Plant{"SecondNameOfAnotherFile", false,
                            [](const char* log) { ASSERT_EQ(::link("protected", log), 0); },
                            "has other names (hard links)"},
                      Plant{"Fifo", false,
                            [](const char* log) { ASSERT_EQ(::mkfifo(log, 0666), 0); },
                            "is not a regular file"},
                      Plant{"AnotherUsersFile", true,
                            [](const char* log) {
                                test::WriteText(log, "theirs\n");
                                ASSERT_EQ(::chmod(log, 0666), 0);
                                ASSERT_TRUE(test::GiveToOtherUser(log));
                            },
                            "belongs to another user"}),
    test::CaseName());

// The user's own log is appended to, and a clear empties it, as always.
TEST(OwnLog, IsAppendedToAndCleared) {
    test::ScopedWorkDir dir;
    test::WriteText(kEventLogName, "Kelvora Event Log\n-----------------\nold entry\n");
    test::SimSystem sys("{}");
    System& s = *sys;
    s.settings.Log[0] = 1;
    OpenEventLog(s, 0);
    ASSERT_NE(s.logs.eventLog, nullptr);
    std::fputs("new entry\n", s.logs.eventLog.get());
    std::fflush(s.logs.eventLog.get());
    EXPECT_EQ(test::ReadText(kEventLogName),
              "Kelvora Event Log\n-----------------\nold entry\nnew entry\n");
    CloseEventLog(s);
    OpenEventLog(s, 1);
    ASSERT_NE(s.logs.eventLog, nullptr);
    EXPECT_EQ(test::ReadText(kEventLogName), "Kelvora Event Log\n-----------------\n");
    EXPECT_EQ(s.settings.Log[0], 1);
}

}  // namespace
}  // namespace kelvora
