#pragma once
#include <array>

#include "sim/chips/lm78_kind.h"

// The temperature monitors with a stepping of 0xC0 or above in register 0x3F: ADM1022,
// THMC50, FMS2701, VTMon and the ADM1028. Local temperature at 0x27, remote at 0x26,
// a second remote at 0x20 (present when bit 7 of the configuration register 0x40 is
// set); company ID in 0x3E.
namespace kelvora::sim {

inline constexpr std::array<RegInit, 4> kD0Regs{{
    {0x13, 0x1A, 0x00, 0xFF},  // limits
    {0x2B, 0x3D, 0x00, 0xFF},
    {0x40, 0x40, 0x08, 0xFF},  // configuration; bit 7: second remote input in use
    {0x3E, 0x3F, 0x00, 0x00},
}};

inline constexpr std::array<InputDef, 3> kD0Inputs{{
    inputs::Temp("temp1", 0x27, inputs::kTemp1),
    inputs::Temp("temp2", 0x26, inputs::kTemp2),
    inputs::Temp("temp3", 0x20, inputs::kTemp3),
}};

constexpr ChipDesign D0Part(const char* name, std::span<const RegInit> id) {
    return ChipDesign{
        .name = name, .places = kSmbusOnly, .common = kD0Regs, .own = id, .inputs = kD0Inputs};
}

}  // namespace kelvora::sim
