/*
 * Gives children a default signal state by two routes: a fork handler, and attributes for
 * posix_spawn, which need not run fork handlers. Both read one signal list, so a newly ignored
 * signal must be added there. Registration comes before SIGCHLD is ignored, so later forks are
 * covered.
 */
#include "platform/linux/child_signals.h"

#include <pthread.h>
#include <signal.h>

namespace kelvora::linux_platform {

namespace {

// The signals the program, or a library in it (libdbus ignores SIGPIPE), may ignore
// for itself; a child gets them as by default.
constexpr int kDefaultInChildren[] = {SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void RegisterForkHandler() {
    pthread_atfork(nullptr, nullptr, ResetChildSignals);
}

}  // namespace

void ResetChildSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : kDefaultInChildren) {
        struct sigaction current {};
        // A caught signal is left alone, since exec() resets it to the default itself.
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigemptyset(&byDefault.sa_mask);
            sigaction(sig, &byDefault, nullptr);
        }
    }
}

void ResetSignalsInForkedChildren() {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, RegisterForkHandler);
}

void IgnoreChildEnds() {
    ResetSignalsInForkedChildren();
    // The kernel then discards ended children, leaving no zombies and no exit status to collect.
    signal(SIGCHLD, SIG_IGN);
}

void SetChildSignals(posix_spawnattr_t& attr) {
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : kDefaultInChildren)
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

}  // namespace kelvora::linux_platform
