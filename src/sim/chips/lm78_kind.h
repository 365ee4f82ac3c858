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

// Inputs 0 to 6 as the LM78's usual board wiring scales them: positive rails through
// plain dividers, -12V and -5V through inverting resistor pairs.
inline constexpr std::array<InputDef, 7> kLm78Voltages{{
    inputs::Volt("in0", 0x20, 0.016, inputs::kVcore),
    inputs::Volt("in1", 0x21, 0.016, inputs::kVcore),
    inputs::Volt("in2", 0x22, 0.016, 3.3),
    inputs::Volt("in3", 0x23, 0.02688, 5.0),
    inputs::Volt("in4", 0x24, 0.064, 12.0),
    inputs::Volt("in5", 0x25, -0.064, -12.0),
    inputs::Volt("in6", 0x26, -0.02666666666666667, -5.0),
}};

// The on-die temperature in 0x27 and the fan counters in 0x28-0x2A.
inline constexpr InputDef kLm78Temp1 = inputs::Temp("temp1", 0x27, inputs::kTemp1);
inline constexpr InputDef kLm78Fan1 = inputs::Fan("fan1", 0x28, 0, inputs::kFan1);
inline constexpr InputDef kLm78Fan2 = inputs::Fan("fan2", 0x29, 1, inputs::kFan2);
inline constexpr InputDef kLm78Fan3 = inputs::Fan("fan3", 0x2A, 2, inputs::kFan3);
inline constexpr std::array<InputDef, 3> kLm78Fans{{kLm78Fan1, kLm78Fan2, kLm78Fan3}};

// Fans 1 and 2 from bits 4-5 and 6-7 of 0x47; fan 3 has the fixed divisor 2.
int Lm78FanDivExp(const MonitorChip& chip, int fan);

// A part on the LM78's register map that sits on the ISA bus or the SMBus: seven
// register-number bits, 0x60-0x7F mirroring 0x20-0x3F, its SMBus address in 0x48.
constexpr ChipDesign Lm78Part(const char* name, std::span<const RegInit> own,
                              std::span<const InputDef> inputs,
                              int (*fanDivExp)(const MonitorChip&, int)) {
    return ChipDesign{.name = name,
                      .places = kIsaOrSmbus,
                      .regMask = 0x7F,
                      .mirror = true,
                      .addressIn48 = true,
                      .common = kLm78Common,
                      .own = own,
                      .inputs = inputs,
                      .fanDivExp = fanDivExp};
}

}  // namespace kelvora::sim
