#pragma once
#include <cstdint>
#include <memory>

#include "platform/named_mutex.h"
#include "platform/port_claims.h"

namespace kelvora {

// The SMBus host controller found at start-up.
struct SmbusHost {
    int32_t code = 0;                   // controller code; 0 = none found
    int32_t family = 0;                 // code & 0xF0; selects the register set
    uint16_t base = 0xFFF8;             // I/O base of the host registers
    bool present = false;               // found, enabled and given a base
    PciPlace place;                     // the PCI function whose base register gave `base`
    std::unique_ptr<NamedMutex> mutex;  // "Access_SMBUS.HTP.Method", only when present
    // The mutex was not had within its wait: until the next monitor cycle clears
    // this, transactions fail at once instead of waiting again.
    bool lockRefused = false;
};

}  // namespace kelvora
