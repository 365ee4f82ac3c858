#pragma once
#include <spawn.h>

namespace kelvora::linux_platform {

// The monitor blocks SIGINT and SIGTERM (they arrive on a descriptor, OpenEndSignals)
// and ignores SIGCHLD (the programs it starts are never waited for). A blocked mask
// and ignored signals outlive fork() and exec(): a child that inherited them could
// not be ended with SIGINT or SIGTERM, nor wait for children of its own. So every
// child starts with nothing blocked and these signals as by default, whether the
// launcher starts it or a library forks it (the D-Bus autolaunch, for one).

// Ignores SIGCHLD for this process and keeps every later child from inheriting the
// program's signals (ResetSignalsInForkedChildren).
void IgnoreChildEnds();

// Has every fork() of this process, the libraries' own included, give the child the
// default signal state (ResetChildSignals) before it goes on; registered once per
// process, however often this is called.
void ResetSignalsInForkedChildren();

// In a child between fork() and exec(): nothing blocked, and the signals the program
// may ignore (SIGCHLD, SIGINT, SIGTERM, SIGPIPE) as by default where they are
// ignored. Async-signal-safe.
void ResetChildSignals();

// The same state for a child of posix_spawn: nothing blocked, those signals as by
// default. Sets the attributes' flags.
void SetChildSignals(posix_spawnattr_t& attr);

}  // namespace kelvora::linux_platform
