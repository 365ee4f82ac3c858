#include "app/lock_choice.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/linux/board_lock_directory.h"
#include "platform/linux/flock_mutex.h"
#include "sim/board_file.h"

namespace kelvora {

std::string ChosenLockDirectory(bool hardware, const std::string& board,
                                const linux_platform::EnvLookup& env, unsigned euid,
                                std::string& why) {
    if (hardware) {
        return linux_platform::ChooseLockDirectory(env("KELVORA_LOCK_DIR"), env("XDG_RUNTIME_DIR"),
                                                   linux_platform::WritableDirectory);
    }
    return linux_platform::BoardLockDirectory(env("XDG_RUNTIME_DIR"), euid,
                                              sim::BoardSettingsName(board), why);
}

std::string ChosenLockDirectory(bool hardware, const std::string& board) {
    std::string why;
    const std::string dir = ChosenLockDirectory(
        hardware, board, [](const char* name) { return std::getenv(name); }, ::geteuid(), why);
    if (dir.empty()) {
        std::fprintf(stderr,
                     "kelvora: no place for the simulated board's bus locks (%s); "
                     "its buses are used without them\n",
                     why.c_str());
    }
    return dir;
}

}  // namespace kelvora
