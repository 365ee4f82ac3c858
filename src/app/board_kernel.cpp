/*
 * Builds port claims on the root that KernelRoot gives; the caller owns the result and must be
 * ready for null.
 */
#include "app/board_kernel.h"

#include <optional>
#include <string>

#include "platform/linux/kernel_port_claims.h"
#include "platform/linux/kernel_root.h"

namespace kelvora {

std::unique_ptr<PortClaims> BoardKernelClaims() {
    const std::optional<std::string> root = linux_platform::KernelRoot();
    if (!root)
        return nullptr;
    return std::make_unique<linux_platform::KernelPortClaims>(*root);
}

}  // namespace kelvora
