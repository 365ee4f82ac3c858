// The logs on a disk that fills up (here a file size limit, which a write meets as a
// full disk: a short write, then EFBIG): no part of a line is left in a log, the loss
// is said once, and writing goes on, whole lines again, once there is room.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "logs/log_files.h"
#include "support/monitor_rig.h"
#include "support/temp_dir.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

off_t SizeOf(const char* file) {
    struct stat st {};
    return ::stat(file, &st) == 0 ? st.st_size : -1;
}

struct FullLog {
    const char* what;
    const char* name;
    void (*open)(System& s);
    void (*write)(System& s);  // one entry or record
};

const FullLog kLogs[] = {
    {"the event log", kEventLogName, [](System& s) { OpenEventLog(s, 1); },
     [](System& s) { WriteEventEntry(s); }},
    {"the history log", kHistoryLogName, [](System& s) { OpenHistoryLog(s, 1); },
     [](System& s) {
         s.logs.historyCountdown = 1;  // a record is due
         WriteHistoryRecord(s);
     }},
};

// What the child found, as bits of its exit code.
enum Fault {
    kPartialLine = 1,    // the file ended inside a line while it was full
    kNotToldOnce = 2,    // the loss was not said, or said more than once
    kNotResumed = 4,     // no whole entry once there was room again
    kResumeNotTold = 8,  // the resumption was not said
    kNoLimit = 16,       // the limit could not be set
};

int FillUpAndFree(const FullLog& c) {
    test::MonitorRig rig;
    std::vector<std::string> said;
    rig.logOpener.SetReport([&said](const std::string& m) { said.push_back(m); });
    System& s = rig.s;
    s.settings.Log[0] = s.settings.Log[1] = 1;
    c.open(s);
    c.write(s);
    const off_t header = SizeOf(c.name);
    c.write(s);
    const off_t entry = SizeOf(c.name) - header;
    // Room for one entry and a half: the next write stops inside a line.
    const rlim_t limit = static_cast<rlim_t>(header + entry + entry + entry / 2);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const struct rlimit low = {limit, old.rlim_max};
    if (::setrlimit(RLIMIT_FSIZE, &low) != 0)
        return kNoLimit;
    for (int i = 0; i < 5; ++i)
        c.write(s);
    int faults = 0;
    const std::string full = test::ReadText(c.name);
    if (full.empty() || full.back() != '\n' ||
        static_cast<off_t>(full.size()) != header + 2 * entry)
        faults |= kPartialLine;
    const std::string lost = "lines of the log " + std::string(c.name) + " are lost: ";
    // By name: the same text may lie at two addresses in two files of the program.
    if (said.size() != 1 || said[0].rfind(lost, 0) != 0 || s.logs.lossToTell == nullptr ||
        std::string(s.logs.lossToTell) != c.name)
        faults |= kNotToldOnce;
    ::setrlimit(RLIMIT_FSIZE, &old);
    c.write(s);
    const std::string freed = test::ReadText(c.name);
    if (static_cast<off_t>(freed.size()) != header + 3 * entry || freed.back() != '\n' ||
        freed.compare(0, full.size(), full) != 0 || s.logs.eventLosing || s.logs.historyLosing)
        faults |= kNotResumed;
    if (said.size() != 2 || said[1] != "the log " + std::string(c.name) + " is written again")
        faults |= kResumeNotTold;
    return faults;
}

TEST(FullDisk, NoPartialLineTheLossSaidOnceAndWritingResumes) {
    for (const FullLog& c : kLogs) {
        SCOPED_TRACE(c.what);
        test::ScopedWorkDir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);  // the limit is met as a failed write, EFBIG
            ::alarm(20);
            ::_exit(FillUpAndFree(c));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const int faults = WEXITSTATUS(status);
        EXPECT_EQ(faults & kNoLimit, 0) << "the file size limit could not be set";
        EXPECT_EQ(faults & kPartialLine, 0) << "a line was left cut short";
        EXPECT_EQ(faults & kNotToldOnce, 0) << "the loss was not said once";
        EXPECT_EQ(faults & kNotResumed, 0) << "writing did not resume with whole lines";
        EXPECT_EQ(faults & kResumeNotTold, 0) << "the resumption was not said";
    }
}

// A loss on a desktop: after the cycle, a warning box names the log, once for each
// time the log stops taking entries; the console's stderr has the line already.
int BoxesOfARun() {
    test::MonitorRig rig;
    rig.frontEnd.showsTray = true;
    rig.logOpener.SetReport([](const std::string&) {});
    Settings& st = rig.s.settings;
    st.Log[0] = st.Log[1] = 1;
    st.LogInterval = 0;
    st.LogIntervalSec = 1;  // a history record every cycle
    rig.Start();
    rig.RunTo(10);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto limitTo = [&old](off_t bytes) {
        const struct rlimit low = {static_cast<rlim_t>(bytes), old.rlim_max};
        return ::setrlimit(RLIMIT_FSIZE, &low) == 0;
    };
    // The history log can take a few bytes more, not a whole record.
    if (!limitTo(SizeOf(kHistoryLogName) + 10))
        return kNoLimit;
    rig.RunTo(30);
    int faults = 0;
    const std::vector<std::string>& shown = rig.m.seams.notifier.shown;
    const std::string box = std::string("Kelvora: ") + kHistoryLogName + " cannot be written: ";
    if (shown.size() != 1 || shown[0].rfind(box, 0) != 0)
        faults |= kNotToldOnce;
    ::setrlimit(RLIMIT_FSIZE, &old);
    rig.RunTo(40);
    const std::string text = test::ReadText(kHistoryLogName);
    if (text.back() != '\n' || shown.size() != 1)
        faults |= kNotResumed;
    if (!limitTo(SizeOf(kHistoryLogName) + 10))
        return kNoLimit;
    rig.RunTo(50);
    if (shown.size() != 2)
        faults |= kResumeNotTold;  // a new loss is told anew
    ::setrlimit(RLIMIT_FSIZE, &old);
    return faults;
}

TEST(FullDisk, ADesktopRunSaysTheLossInABoxOncePerLoss) {
    test::ScopedWorkDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::alarm(20);
        ::_exit(BoxesOfARun());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int faults = WEXITSTATUS(status);
    EXPECT_EQ(faults & kNoLimit, 0) << "the file size limit could not be set";
    EXPECT_EQ(faults & kNotToldOnce, 0) << "no box, or more than one, for the loss";
    EXPECT_EQ(faults & kNotResumed, 0) << "the log did not resume without a box";
    EXPECT_EQ(faults & kResumeNotTold, 0) << "a second loss was not told";
}

}  // namespace
}  // namespace kelvora
