#pragma once
#include <array>

#include "sim/chips/catalog.h"
#include "sim/chips/input_defs.h"
#include "sim/chips/monitor_chip.h"

// What the LM78 and the parts modelled on it share: the register map around the value
// RAM and the fan-divisor field of register 0x47.
namespace kelvora::sim {

constexpr unsigned kIsaOrSmbus = PlaceBit(ChipPlace::Isa) | PlaceBit(ChipPlace::Smbus);
constexpr unsigned kSmbusOnly = PlaceBit(ChipPlace::Smbus);

// 0x00-0x1F POST RAM, 0x20-0x2A readings (read-only, fed by the inputs), 0x2B-0x3F
// limits, 0x40 configuration (bit 7, the self-clearing reset, reads 0), 0x41/0x42
// interrupt status, 0x43-0x46 masks, 0x47 fan divisors over four VID pins (read-only),
// 0x48 serial-bus address (0x2D at power-on).
inline constexpr std::array<RegInit, 6> kLm78Common{{
    {0x00, 0x1F, 0x00, 0xFF},
    {0x2B, 0x3F, 0x00, 0xFF},
    {0x40, 0x40, 0x08, 0x7F},
    {0x43, 0x46, 0x00, 0xFF},
    {0x47, 0x47, 0x50, 0xF0},  // divisor 2 on fans 1 and 2
    {0x48, 0x48, 0x2D, 0x7F},
}};

// Fans 1 and 2 from bits 4-5 and 6-7 of 0x47; fan 3 has the fixed divisor 2.
int Lm78FanDivExp(const MonitorChip& chip, int fan);

}  // namespace kelvora::sim
