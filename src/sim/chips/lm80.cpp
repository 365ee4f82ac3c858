// National LM80: SMBus only; it decodes six bits of the register number, so its
// register file repeats every 0x40 commands. Fan divisors in bits 2-3 and 4-5 of 0x05;
// the temperature's half degree in bit 7 of 0x06.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

int Lm80FanDivExp(const MonitorChip& chip, int fan) {
    const uint8_t r = chip.Reg(0x05);
    return fan == 0 ? (r >> 2) & 3 : (r >> 4) & 3;
}

constexpr std::array<RegInit, 5> kLm80Regs{{
    {0x00, 0x00, 0x08, 0x7F},  // configuration (bit 7, the reset, reads 0)
    {0x03, 0x04, 0x00, 0xFF},  // interrupt masks
    {0x05, 0x05, 0x14, 0xFF},  // fan divisors 2 and 2
    {0x06, 0x06, 0x00, 0x0F},  // bits 4-7: the temperature's low bits
    {0x2A, 0x3D, 0x00, 0xFF},  // limits
}};

constexpr std::array<InputDef, 10> kLm80Inputs{{
    Volt("in0", 0x20, 0.01316, kVcore),
    Volt("in1", 0x21, 0.01316, kVcore),
    Volt("in2", 0x22, 0.01736666666666667, 3.3),
    Volt("in3", 0x23, 0.026326530612244898, 5.0),
    Volt("in4", 0x24, 0.06315614617940199, 12.0),
    Volt("in5", 0x25, 0.05481792717086835, -12.0, -4.481792717086835 * 5),
    Volt("in6", 0x26, 0.03222222222222222, -5.0, -2.2222222222222223 * 5),
    HalfTemp("temp1", 0x27, 0x06, kTemp1),
    Fan("fan1", 0x28, 0, kFan1),
    Fan("fan2", 0x29, 1, kFan2),
}};

constexpr ChipDesign kLm80{.name = "LM80",
                           .places = kSmbusOnly,
                           .regMask = 0x3F,
                           .common = kLm80Regs,
                           .inputs = kLm80Inputs,
                           .fanDivExp = &Lm80FanDivExp};

}  // namespace

void AppendLm80Entries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kLm80>());
}

}  // namespace kelvora::sim
