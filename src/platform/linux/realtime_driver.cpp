#include "platform/linux/realtime_driver.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "platform/linux/child_signals.h"

namespace kelvora::linux_platform {

// SIGINT and SIGTERM arrive on a descriptor instead of interrupting the work.
int OpenEndSignals() {
    sigset_t set;
    sigemptyset(&set);
    // A closed terminal (SIGHUP) and Ctrl+\ (SIGQUIT) end the program as SIGTERM does:
    // through the destroy sequence, which silences the speaker and closes the logs.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, sig);
    // Blocked here, unblocked in every child.
    ResetSignalsInForkedChildren();
    sigprocmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

namespace {

int Timeout(MessageLoop& loop, Clock& clock) {
    const int64_t due = loop.NextDue();
    if (due == std::numeric_limits<int64_t>::max())
        return -1;
    // An overdue timer gives 0, so poll returns at once. One due in 90000 ms sleeps 60000, and the
    // next round computes the remaining 30000.
    return static_cast<int>(std::clamp<int64_t>(due - clock.MonotonicMs(), 0, 60000));
}

void TakePower(LoopWindow& window, Power* power) {
    PowerEvent e = PowerEvent::None;
    while (power != nullptr && power->PollEvent(e))
        window.OnPower(e);
}

}  // namespace

int RunRealTime(MessageLoop& loop, LoopWindow& window, Clock& clock, Power* power, int endSignals) {
    const int signals = endSignals;
    pollfd fds[2] = {{signals, POLLIN, 0}, {power != nullptr ? power->EventFd() : -1, POLLIN, 0}};
    window.DispatchPosted();
    while (!loop.Quitting()) {
        fds[0].revents = fds[1].revents = 0;
        poll(fds, 2, Timeout(loop, clock));
        if ((fds[0].revents & POLLIN) != 0) {
            signalfd_siginfo info{};
            while (read(signals, &info, sizeof info) == sizeof info) {
            }
            window.Destroy();
            break;
        }
        TakePower(window, power);
        int id = 0;
        while (!loop.Quitting() && loop.TakeDueTimer(clock.MonotonicMs(), id)) {
            window.OnTimer(id);
            window.DispatchPosted();
        }
        window.DispatchPosted();
    }
    return loop.ExitCode();
}

}  // namespace kelvora::linux_platform
