// Analog Devices ADM1025 and IBM Heceta 4: stepping 0x2x in register 0x3F, company ID
// in 0x3E. Six voltages at 0x20-0x25, the remote temperature at 0x26, the local one at
// 0x27; no fans.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

constexpr std::array<RegInit, 5> kAdm1025Regs{{
    {0x2B, 0x3D, 0x00, 0xFF},  // limits
    {0x40, 0x40, 0x08, 0x7F},
    {0x47, 0x47, 0x00, 0x00},  // VID pins
    {0x49, 0x49, 0x80, 0x00},  // VID4
    {0x3E, 0x3F, 0x00, 0x00},
}};

constexpr std::array<InputDef, 8> kAdm1025Inputs{{
    Volt("in0", 0x20, 0.013, 2.5),
    Volt("in1", 0x21, 0.012, kVcore),
    Volt("in2", 0x22, 0.0172, 3.3),
    Volt("in3", 0x23, 0.026, 5.0),
    Volt("in4", 0x24, 0.0625, 12.0),
    Volt("in5", 0x25, 0.0172, 3.3),
    Temp("temp1", 0x27, kTemp1),
    Temp("temp2", 0x26, kTemp2),
}};

constexpr std::array<RegInit, 2> kAdm1025Id{{{0x3E, 0x3E, 0x41, 0}, {0x3F, 0x3F, 0x20, 0}}};
constexpr std::array<RegInit, 2> kHeceta4Id{{{0x3E, 0x3E, 0x00, 0}, {0x3F, 0x3F, 0x20, 0}}};

constexpr ChipDesign Adm1025Part(const char* name, std::span<const RegInit> id) {
    return ChipDesign{.name = name,
                      .places = kSmbusOnly,
                      .common = kAdm1025Regs,
                      .own = id,
                      .inputs = kAdm1025Inputs};
}

constexpr ChipDesign kAdm1025 = Adm1025Part("ADM1025", kAdm1025Id);
constexpr ChipDesign kHeceta4 = Adm1025Part("Heceta 4", kHeceta4Id);

}  // namespace

void AppendAdm1025Entries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kAdm1025>());
    out.push_back(PlainEntry<kHeceta4>());
}

}  // namespace kelvora::sim
