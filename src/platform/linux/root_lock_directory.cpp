#include "platform/linux/root_lock_directory.h"

#include "platform/linux/owned_directory.h"

namespace kelvora::linux_platform {

std::string RootLockDirectory(std::string& why, const std::string& run) {
    // Level by level: a planted "kelvora" is refused before anything is made in it.
    const std::string program = run + "/kelvora";
    const std::string locks = program + "/locks";
    for (const std::string& level : {program, locks}) {
        OwnedDirectory dir;
        if (!dir.Open(level, why))
            return "";
    }
    return locks;
}

}  // namespace kelvora::linux_platform
