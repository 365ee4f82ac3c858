/*
 * Picks the directory and the file mode of the bus locks. The overloads that take the environment
 * and user as arguments make the decisions; the shorter ones pass in those of the process, and the
 * one for the directory also reports an empty result.
 */
#include "app/lock_choice.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/linux/board_lock_directory.h"
#include "platform/linux/flock_mutex.h"
#include "platform/linux/root_lock_directory.h"
#include "sim/board_file.h"

namespace kelvora {

std::string ChosenLockDirectory(bool hardware, const std::string& board,
                                const linux_platform::EnvLookup& env, unsigned euid,
                                std::string& why, const std::string& run) {
    if (hardware) {
        const char* override = env("KELVORA_LOCK_DIR");
        // An override that is set but empty counts as unset. With a real override, root takes the
        // same path as other users.
        if (euid == 0 && (override == nullptr || *override == 0))
            return linux_platform::RootLockDirectory(why, run);
        return linux_platform::ChooseLockDirectory(override, env("XDG_RUNTIME_DIR"),
                                                   linux_platform::WritableDirectory);
    }
    // A simulated run does not look at KELVORA_LOCK_DIR, so an override meant for the machine's
    // locks does not move the board's.
    return linux_platform::BoardLockDirectory(env("XDG_RUNTIME_DIR"), euid,
                                              sim::BoardSettingsName(board), why);
}

std::string ChosenLockDirectory(bool hardware, const std::string& board) {
    std::string why;
    const std::string dir = ChosenLockDirectory(
        hardware, board, [](const char* name) { return std::getenv(name); }, ::geteuid(), why);
    if (dir.empty()) {
        std::fprintf(
            stderr, "kelvora: no place for the %s bus locks (%s); %s\n",
            hardware ? "machine's" : "simulated board's", why.c_str(),
            hardware ? "the buses are used without them" : "its buses are used without them");
    }
    return dir;
}

unsigned ChosenLockFileMode(unsigned euid) {
    return euid == 0 ? linux_platform::kOwnLockFileMode : linux_platform::kSharedLockFileMode;
}

unsigned ChosenLockFileMode() {
    return ChosenLockFileMode(::geteuid());
}

}  // namespace kelvora
