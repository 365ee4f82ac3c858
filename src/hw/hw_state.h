#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/port_claims.h"

namespace kelvora {

// A range of ports start-up found a kernel driver holding (or could not tell), and
// whether the program used it all the same (--force-ports).
struct KernelHeldRange {
    std::string device;  // what the program would have reached there: "SMBus host"
    PortSpan span;
    PortClaim claim;
    bool used = false;
};

// State of the hardware-access layer: the platform's major version, which the
// shutdown action reads (0 on the 9x platform), and the ranges the kernel holds.
struct HwState {
    int32_t NtMajorVersion = 0;
    std::vector<KernelHeldRange> kernelHeld;  // in the order start-up met them
};

}  // namespace kelvora
