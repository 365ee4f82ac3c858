/*
 * Accepts a root directory from the environment only when it is set, not empty, and the process is
 * not in secure-execution mode (AT_SECURE).
 */
#include "platform/linux/kernel_root.h"

#include <sys/auxv.h>

#include <cstdlib>

namespace kelvora::linux_platform {

std::optional<std::string> KernelRootFrom(const char* variable, bool secure) {
    if (secure || variable == nullptr || *variable == '\0')
        return std::nullopt;
    return std::string(variable);
}

std::optional<std::string> KernelRoot() {
    return KernelRootFrom(std::getenv("KELVORA_KERNEL_ROOT"), ::getauxval(AT_SECURE) != 0);
}

}  // namespace kelvora::linux_platform
