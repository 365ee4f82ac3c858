#pragma once
#include <string>

#include "platform/linux/registry_path.h"

namespace kelvora {

// The directory of the bus locks a run uses, `env` and `euid` standing for the
// process's environment and effective user. With --hardware the lock files shared with
// cooperating programs on this machine ($KELVORA_LOCK_DIR, else /run/lock ...); on a
// simulated board that board's own directory under the user's runtime directory, so
// that no program holding the real machine's locks stalls a simulated run. Empty (no
// locks, said in `why`) when a simulated board has no such place.
std::string ChosenLockDirectory(bool hardware, const std::string& board,
                                const linux_platform::EnvLookup& env, unsigned euid,
                                std::string& why);

// The same for this process; a simulated board without a place for its locks is said
// in one line on stderr, and its buses are then used without locks.
std::string ChosenLockDirectory(bool hardware, const std::string& board);

}  // namespace kelvora
