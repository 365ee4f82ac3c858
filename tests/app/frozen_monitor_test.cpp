// The monitor on the real clock against another program that tries to freeze it: a
// bus lock held for good, an output nobody reads. It goes on monitoring, says what
// is wrong once, and SIGTERM still ends it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/other_user.h"
#include "support/private_home.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

struct Place {
    test::TempDir home, work;
    Place() { ::chmod(home.path().c_str(), 0755); }
    std::vector<std::string> Env() const {
        return test::PrivateHomeEnv(home.path(),
                                    {"KELVORA_REGISTRY=" + home.path() + "/registry.reg"});
    }
};

// A lock file that another program holds with flock(1) until the object goes; as
// another user when the test can be one and `asOtherUser`.
class HeldLock {
  public:
    HeldLock(const std::string& path, bool asOtherUser) {
        test::WriteText(path, "");
        held_ = ::chmod(path.c_str(), 0644) == 0 && Start(path, asOtherUser) && WaitHeld(path);
    }
    ~HeldLock() {
        if (holder_ > 0) {
            ::kill(-holder_, SIGKILL);
            ::waitpid(holder_, nullptr, 0);
        }
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return held_; }

  private:
    bool Start(const std::string& path, bool asOtherUser) {
        if (asOtherUser && test::IsRoot()) {
            other_ = std::make_unique<test::OtherUserProcess>(
                std::vector<std::string>{"flock", "-o", path, "sleep", "600"});
            return other_->Started();
        }
        holder_ = ::fork();
        if (holder_ == 0) {
            ::setpgid(0, 0);
            ::execlp("flock", "flock", "-o", path.c_str(), "sleep", "600", nullptr);
            ::_exit(127);
        }
        return holder_ > 0;
    }
    // Held once a try of our own fails.
    static bool WaitHeld(const std::string& path) {
        for (int i = 0; i < 500; ++i) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0)
                ::close(fd);
            if (held)
                return true;
            ::usleep(10000);
        }
        return false;
    }

    std::unique_ptr<test::OtherUserProcess> other_;
    pid_t holder_ = -1;
    bool held_ = false;
};

constexpr char kHeldMessage[] = "another program holds the lock \"Access_ISA.HTP.Method\"";

// The demo board's chip sits at the ISA base: every cycle takes "Access_ISA.HTP.Method",
// from the board's own lock files. Held there (by a second run on the same board, or
// by anyone who can reach the user's runtime directory), the monitor goes on.
TEST(FrozenMonitor, ABusLockHeldElsewhereDoesNotStopTheCycles) {
    Place place;
    const std::string boards = place.home.File("kelvora-boards");
    ASSERT_EQ(::mkdir(boards.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((boards + "/demo").c_str(), 0700), 0);
    const HeldLock lock(boards + "/demo/Access_ISA.HTP.Method.lock", false);
    ASSERT_TRUE(lock.Held());

    test::RunningKelvora monitor({"--ui", "console"}, place.Env(), place.work.path());
    // Two cycles: the first at once, the next five seconds later, each waiting about a
    // second for the lock.
    EXPECT_TRUE(monitor.WaitFor("  warnings ", 2, 40)) << monitor.out << monitor.err;
    EXPECT_EQ(monitor.SignalAndWait(SIGTERM, 20), 0) << monitor.err;
    EXPECT_EQ(test::RunningKelvora::Count(monitor.err, kHeldMessage), 1) << monitor.err;
}

// Another program's lock on the real machine's ISA bus (in the shared place,
// $KELVORA_LOCK_DIR here) is nothing to a simulated board: its reading is taken at
// once and nothing is said.
TEST(FrozenMonitor, ALockOnTheRealMachinesBusDoesNotStallASimulatedBoard) {
    Place place;
    const HeldLock lock(place.home.File("Access_ISA.HTP.Method.lock"), true);
    ASSERT_TRUE(lock.Held());
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--once"}, {"--simulate", "10"}}) {
        SCOPED_TRACE(args.front());
        const test::ProgramRun run = test::RunKelvora(args, place.Env(), place.work.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find(kHeldMessage), std::string::npos) << run.err;
        if (args.front() == "--once") {
            EXPECT_NE(run.out.find("36.0  ok"), std::string::npos) << run.out;
        }
    }
}

// Held from the start by another user, the demo board's ISA lock leaves the run without
// a single reading: none of the channels is tested (the empty readings would be
// critical on every voltage), the critical action the user chose (a suspend) never
// comes, and the sixth cycle without a reading is said once on stderr and in the
// event log.
TEST(FrozenMonitor, ALockHeldFromTheStartRaisesNoCriticalAction) {
    Place place;
    const std::string boards = place.home.File("kelvora-boards");
    ASSERT_EQ(::mkdir(boards.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((boards + "/demo").c_str(), 0700), 0);
    const HeldLock lock(boards + "/demo/Access_ISA.HTP.Method.lock", false);
    ASSERT_TRUE(lock.Held());
    test::WriteText(place.home.File("registry.reg"),
                    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
                    "\"Log0\"=dword:00000001\n\"SuspendCritical\"=dword:00000001\n");
    // Nine cycles on the virtual clock, each waiting about a second for the lock.
    const test::ProgramRun run = test::RunKelvora(
        {"--simulate", "40", "--ui", "console", "--trace"}, place.Env(), place.work.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("CRIT"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("critical action"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("power request"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("+12V     0.00 V off"), std::string::npos) << run.out;
    EXPECT_EQ(test::RunningKelvora::Count(run.err, "kelvora: no reading for 6 cycles"), 1)
        << run.err;
    const std::string log = test::ReadText(place.work.File("KelvoraEventLog.txt"));
    EXPECT_EQ(test::RunningKelvora::Count(log, "  No reading for 6 cycles"), 1) << log;
}

// The one-shot report reads as the first cycle does: with the lock held past its tries
// the channels are reported as not read, none of them critical.
TEST(FrozenMonitor, TheReportOfALockHeldThroughoutReadsNothing) {
    Place place;
    const std::string boards = place.home.File("kelvora-boards");
    ASSERT_EQ(::mkdir(boards.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((boards + "/demo").c_str(), 0700), 0);
    const HeldLock lock(boards + "/demo/Access_ISA.HTP.Method.lock", false);
    ASSERT_TRUE(lock.Held());
    const test::ProgramRun run = test::RunKelvora({"--once"}, place.Env(), place.work.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("critical"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  +12V             0.00  unchecked"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  CPU               0.0  unchecked"), std::string::npos) << run.out;
}

// Whether `pid` blocks `signal`: the real-clock loop takes SIGINT and SIGTERM from a
// descriptor, so it blocks them once it is running.
bool Blocks(pid_t pid, int signal) {
    const std::string status = test::ReadText("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("SigBlk:\t");
    if (at == std::string::npos)
        return false;
    const unsigned long long mask = std::stoull(status.substr(at + 8, 16), nullptr, 16);
    return (mask >> (signal - 1) & 1) != 0;
}

// The history log's header, before the first record.
constexpr size_t kHistoryHeaderLines = 4;

size_t LineCount(const std::string& file) {
    const std::string text = test::ReadText(file);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct EndSignal {
    const char* name;
    int signal;
};

class StalledOutput : public ::testing::TestWithParam<EndSignal> {};

// Standard output is a pipe that is already full and that nobody reads. The first
// cycle's report cannot go out; the monitor still reaches its loop, and the signal
// still ends it through the destroy sequence.
TEST_P(StalledOutput, TheMonitorGoesOnAndTheSignalEndsIt) {
    Place place;
    // A history record every cycle (the seconds part counts 5-second cycles) shows the
    // cycles going on while nothing is read.
    test::WriteText(place.home.File("registry.reg"),
                    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
                    "\"Log1\"=dword:00000001\n\"LogInterval\"=dword:00000000\n"
                    "\"LogIntervalSec\"=dword:00000001\n");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    ::fcntl(out[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'f');
    while (::write(out[1], filler.data(), filler.size()) > 0) {
    }
    ::fcntl(out[1], F_SETFL, 0);
    test::RunningKelvora monitor({"--ui", "console", "--trace"}, place.Env(), place.work.path(),
                                 out[1]);
    ::close(out[1]);
    bool looping = false;
    for (int i = 0; i < 400 && !looping; ++i) {
        looping = Blocks(monitor.Pid(), SIGTERM);
        if (!looping)
            ::usleep(50000);
    }
    EXPECT_TRUE(looping) << "the monitor never reached its loop: its output stopped it";
    // Three cycles after the first, each with its history record, although every
    // report since the start has found the pipe full.
    const std::string history = place.work.File("KelvoraHistoryLog.txt");
    size_t lines = 0;
    for (int i = 0; i < 300 && lines < kHistoryHeaderLines + 4; ++i) {
        lines = LineCount(history);
        if (lines < kHistoryHeaderLines + 4)
            ::usleep(100000);
    }
    EXPECT_GE(lines, kHistoryHeaderLines + 4) << test::ReadText(history);
    EXPECT_EQ(monitor.SignalAndWait(GetParam().signal, 20), 0) << monitor.err;
    ::close(out[0]);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledOutput,
                         ::testing::Values(EndSignal{"Sigterm", SIGTERM},
                                           EndSignal{"Sigint", SIGINT}),
                         test::CaseName());

}  // namespace
}  // namespace kelvora
