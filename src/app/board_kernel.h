#pragma once
#include <memory>

#include "platform/port_claims.h"

namespace kelvora {

// The kernel a simulated board meets: the claims of the fake tree KELVORA_KERNEL_ROOT
// names (tests, and pictures of what a kernel's drivers leave to the program); null,
// none, when the variable is unset or the program was started with more privilege than
// its caller had.
std::unique_ptr<PortClaims> BoardKernelClaims();

}  // namespace kelvora
