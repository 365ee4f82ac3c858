// National LM81, Analog Devices ADM9240, Dallas DS1780 and IBM Heceta 2: one register
// map, told apart by the company ID in register 0x3E. They keep their SMBus address in
// 0x48 and read 0x80 in 0x49 (bits 6-7 set apart from the LM78's ID bits), and hold the
// temperature's half degree in bit 7 of 0x4B.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/lm81_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

constexpr std::array<RegInit, 9> kLm81Regs{{
    {0x2B, 0x3D, 0x00, 0xFF},  // limits
    {0x40, 0x40, 0x08, 0x7F},
    {0x43, 0x44, 0x00, 0xFF},
    {0x46, 0x46, 0x00, 0xFF},  // chassis clear
    {0x47, 0x47, 0x50, 0xF0},  // fan divisors 2 and 2 over the VID pins
    {0x48, 0x48, 0x2D, 0x7F},  // serial-bus address
    {0x49, 0x49, 0x80, 0x00},  // VID4 register
    {0x4B, 0x4B, 0x00, 0x7F},  // temperature configuration; bit 7 the half degree
    {0x3E, 0x3F, 0x00, 0x00},  // company ID and stepping, set by the part
}};

constexpr std::array<InputDef, 9> kLm81Inputs =
    Join(kLm81Voltages, std::array{HalfTemp("temp1", 0x27, 0x4B, kTemp1), kLm78Fan1, kLm78Fan2});

constexpr std::array<RegInit, 2> kLm81Id{{{0x3E, 0x3E, 0x01, 0}, {0x3F, 0x3F, 0x01, 0}}};
constexpr std::array<RegInit, 2> kAdm9240Id{{{0x3E, 0x3E, 0x23, 0}, {0x3F, 0x3F, 0x10, 0}}};
constexpr std::array<RegInit, 2> kDs1780Id{{{0x3E, 0x3E, 0xDA, 0}, {0x3F, 0x3F, 0x01, 0}}};
constexpr std::array<RegInit, 2> kHeceta2Id{{{0x3E, 0x3E, 0x00, 0}, {0x3F, 0x3F, 0x01, 0}}};

constexpr ChipDesign Lm81Part(const char* name, std::span<const RegInit> id) {
    return ChipDesign{.name = name,
                      .places = kSmbusOnly,
                      .addressIn48 = true,
                      .common = kLm81Regs,
                      .own = id,
                      .inputs = kLm81Inputs,
                      .fanDivExp = &Lm78FanDivExp};
}

constexpr ChipDesign kLm81 = Lm81Part("LM81", kLm81Id);
constexpr ChipDesign kAdm9240 = Lm81Part("ADM9240", kAdm9240Id);
constexpr ChipDesign kDs1780 = Lm81Part("DS1780", kDs1780Id);
constexpr ChipDesign kHeceta2 = Lm81Part("Heceta 2", kHeceta2Id);

}  // namespace

void AppendLm81Entries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kLm81>());
    out.push_back(PlainEntry<kAdm9240>());
    out.push_back(PlainEntry<kDs1780>());
    out.push_back(PlainEntry<kHeceta2>());
}

}  // namespace kelvora::sim
