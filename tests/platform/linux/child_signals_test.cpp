// While the monitor runs it blocks SIGINT and SIGTERM and ignores SIGCHLD. No child
// inherits that: neither one the launcher starts nor one a library forks and execs
// by itself (as libdbus starts its session bus). The child execs sleep(1), which
// keeps what it inherited (a shell would set its own), and its signals are read from
// its /proc status.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/child_signals.h"
#include "platform/linux/realtime_driver.h"
#include "platform/linux/spawn_launcher.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using linux_platform::IgnoreChildEnds;
using linux_platform::OpenEndSignals;
using linux_platform::SpawnLauncher;

// A signal set of a /proc status line ("SigBlk:\t0000000000010000").
uint64_t SignalSet(const std::string& status, const std::string& field) {
    const size_t at = status.find(field + ":\t");
    if (at == std::string::npos)
        return ~uint64_t{0};
    return std::strtoull(status.c_str() + at + field.size() + 2, nullptr, 16);
}

constexpr uint64_t Bit(int signal) {
    return uint64_t{1} << (signal - 1);
}

constexpr uint64_t kProgramsSignals = Bit(SIGCHLD) | Bit(SIGINT) | Bit(SIGTERM);

// The program's signal state as the monitor sets it up, undone at the end.
class MonitorSignals {
  public:
    MonitorSignals() {
        pthread_sigmask(SIG_SETMASK, nullptr, &mask_);
        sigaction(SIGCHLD, nullptr, &childEnds_);
        IgnoreChildEnds();
        endSignals_ = OpenEndSignals();
    }
    ~MonitorSignals() {
        if (endSignals_ >= 0)
            close(endSignals_);
        sigaction(SIGCHLD, &childEnds_, nullptr);
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    }
    MonitorSignals(const MonitorSignals&) = delete;
    MonitorSignals& operator=(const MonitorSignals&) = delete;

  private:
    sigset_t mask_;
    struct sigaction childEnds_ {};
    int endSignals_ = -1;
};

// Starts a child that execs sleep(1), the way a starter does; returns its pid.
struct Starter {
    const char* name;
    pid_t (*start)();
};

void PrintTo(const Starter& s, std::ostream* os) {
    *os << s.name;
}

// The children of this process, from the parent field of every process's stat.
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string stat = test::ReadText(e.path().string() + "/stat");
        const size_t end = stat.rfind(')');  // the name may hold anything
        int parent = 0;
        if (end != std::string::npos &&
            std::sscanf(stat.c_str() + end + 1, " %*c %d", &parent) == 1 && parent == ::getpid()) {
            children.push_back(static_cast<pid_t>(std::stoi(e.path().filename().string())));
        }
    }
    return children;
}

// The log viewer, as View Event starts it: the program $KELVORA_VIEWER names, here
// one that sleeps whatever copy of the log it is handed.
pid_t ThroughTheLauncher() {
    static const test::TempDir bin;
    const std::string sleeper = bin.File("viewer");
    test::WriteText(sleeper, "#!/bin/sh\nexec sleep 30\n");
    ::chmod(sleeper.c_str(), 0700);
    const test::ScopedEnv viewer("KELVORA_VIEWER", sleeper.c_str());
    std::FILE* log = std::tmpfile();
    // Other tests of this process may have left children of their own: the
    // viewer is the one child that was not there before.
    const std::vector<pid_t> before = Children();
    const bool viewing = log != nullptr && SpawnLauncher("").ViewFile("log.txt", log).empty();
    if (log != nullptr)
        std::fclose(log);
    if (!viewing)
        return -1;
    std::vector<pid_t> started;
    for (pid_t pid : Children()) {
        if (std::find(before.begin(), before.end(), pid) == before.end())
            started.push_back(pid);
    }
    return started.size() == 1 ? started[0] : -1;
}

// A library's own fork() and exec(), with nothing of the program's in between.
pid_t ThroughALibrarysFork() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("sleep", "sleep", "30", nullptr);
        ::_exit(127);
    }
    return pid;
}

// The status of `pid` once it runs sleep; empty when it never does.
std::string StatusAfterExec(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    for (int i = 0; i < 500; ++i) {
        if (test::ReadText(proc + "/comm") == "sleep\n")
            return test::ReadText(proc + "/status");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

class ChildSignals : public ::testing::TestWithParam<Starter> {};

TEST_P(ChildSignals, AChildStartsWithNothingBlockedAndSigchldByDefault) {
    uint64_t parentBlocked = 0, parentIgnored = 0;
    std::string status;
    {
        const MonitorSignals monitor;
        const std::string own = test::ReadText("/proc/self/status");
        parentBlocked = SignalSet(own, "SigBlk");
        parentIgnored = SignalSet(own, "SigIgn");
        const pid_t child = GetParam().start();
        ASSERT_GT(child, 0);
        status = StatusAfterExec(child);
        ::kill(child, SIGKILL);
        // With SIGCHLD ignored this returns once the child has ended, which leaves
        // nothing to be waited for.
        ::waitpid(-1, nullptr, 0);
    }
    // The program itself had them blocked and ignored, which the child would inherit.
    EXPECT_EQ(parentBlocked & (Bit(SIGINT) | Bit(SIGTERM)), Bit(SIGINT) | Bit(SIGTERM));
    EXPECT_EQ(parentIgnored & Bit(SIGCHLD), Bit(SIGCHLD));
    ASSERT_FALSE(status.empty()) << "the child never ran sleep";
    EXPECT_EQ(SignalSet(status, "SigBlk"), 0u) << status;
    EXPECT_EQ(SignalSet(status, "SigIgn") & kProgramsSignals, 0u) << status;
}

INSTANTIATE_TEST_SUITE_P(Starters, ChildSignals,
                         ::testing::Values(Starter{"Launcher", ThroughTheLauncher},
                                           Starter{"LibraryFork", ThroughALibrarysFork}),
                         test::CaseName());

}  // namespace
}  // namespace kelvora
