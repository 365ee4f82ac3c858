// ALi M5897: the LM78 register map on the SMBus with 0x01 in register 0x3F and 0 in
// the ID bits of 0x49. Register 0x4A adds bit 2 of the fan divisors (bits 5 and 6) and
// the sensor type of temperature 1 (bit 3); register 0x4E is the second temperature.
// Its inputs are wired in another order than the LM78's (0x22 is the core voltage).
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

int AliFanDivExp(const MonitorChip& chip, int fan) {
    const int high = (chip.Reg(0x4A) >> (5 + fan)) & 1;
    return Lm78FanDivExp(chip, fan) | high << 2;
}

constexpr std::array<RegInit, 8> kAliRegs{{
    {0x2B, 0x3D, 0x00, 0xFF},  // limits
    {0x3F, 0x3F, 0x01, 0x00},
    {0x40, 0x40, 0x08, 0x7F},
    {0x43, 0x46, 0x00, 0xFF},
    {0x47, 0x47, 0x50, 0xF0},  // fan divisors 2 and 2 over the VID pins
    {0x48, 0x48, 0x2D, 0x7F},  // serial-bus address
    {0x49, 0x49, 0x00, 0x00},
    {0x4A, 0x4A, 0x00, 0xFF},
}};

// The readout adds two counts before scaling.
constexpr std::array<InputDef, 8> kAliInputs{{
    Volt("in0", 0x22, 0.016, kVcore, 0, 2),
    Volt("in2", 0x20, 0.016, 3.3, 0, 2),
    Volt("in3", 0x23, 0.021333333333333333, 5.0, 0, 2),
    Volt("in4", 0x21, 0.06706382978723405, 12.0, 0, 2),
    Temp("temp1", 0x27, kTemp1),
    Temp("temp2", 0x4E, kTemp2),
    Fan("fan1", 0x28, 0, kFan1),
    Fan("fan2", 0x29, 1, kFan2),
}};

constexpr ChipDesign kAliM5897{.name = "ALi M5897",
                               .places = kSmbusOnly,
                               .addressIn48 = true,
                               .common = kAliRegs,
                               .inputs = kAliInputs,
                               .fanClock = 960000,
                               .fanDivExp = &AliFanDivExp};

}  // namespace

void AppendAliEntries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kAliM5897>());
}

}  // namespace kelvora::sim
