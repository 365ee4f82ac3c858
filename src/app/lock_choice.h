#pragma once
#include <string>

#include "platform/linux/registry_path.h"

namespace kelvora {

// The directory of the bus locks a run uses, `env` and `euid` standing for the
// process's environment and effective user, `run` for /run. With --hardware the lock
// files shared with cooperating programs on this machine ($KELVORA_LOCK_DIR, else, for
// root, kelvora/locks below `run`, which only root can write (RootLockDirectory); for
// another user /run/lock ...); on a simulated board that board's own directory under
// the user's runtime directory, so that no program holding the real machine's locks
// stalls a simulated run. Empty (no locks, said in `why`) when there is no such place.
std::string ChosenLockDirectory(bool hardware, const std::string& board,
                                const linux_platform::EnvLookup& env, unsigned euid,
                                std::string& why, const std::string& run = "/run");

// The mode the lock files of a run by `euid` are created with: root's only root can
// open (no other user can hold them), another user's every user can.
unsigned ChosenLockFileMode(unsigned euid);

// The same for this process; a run without a place for its locks is said in one line
// on stderr, and its buses are then used without locks.
std::string ChosenLockDirectory(bool hardware, const std::string& board);
unsigned ChosenLockFileMode();

}  // namespace kelvora
