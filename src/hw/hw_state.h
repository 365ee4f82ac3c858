#pragma once
#include <cstdint>

namespace kelvora {

// State of the hardware-access layer: the platform's major version, which the
// shutdown action reads (0 on the 9x platform).
struct HwState {
    int32_t NtMajorVersion = 0;
};

}  // namespace kelvora
