// National LM87, Analog Devices ADM1024 and IBM Heceta 3: company ID in 0x3E, stepping
// in 0x3F (0x1x on the ADM1024 and Heceta 3). No serial-address register. Bit 2 of the
// channel-mode register 0x16 turns input 0 (0x20) into the second remote temperature;
// 0x26 is the first remote temperature and 0x27 the local one.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/lm81_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

constexpr std::array<RegInit, 7> kLm87Regs{{
    {0x16, 0x16, 0x00, 0xFF},  // channel mode
    {0x2B, 0x3D, 0x00, 0xFF},  // limits
    {0x40, 0x40, 0x08, 0x7F},
    {0x43, 0x44, 0x00, 0xFF},
    {0x47, 0x47, 0x50, 0xF0},  // fan divisors 2 and 2 over the VID pins
    {0x49, 0x49, 0x80, 0x00},  // VID4
    {0x3E, 0x3F, 0x00, 0x00},
}};

constexpr std::array<InputDef, 11> kLm87Inputs =
    Join(kLm81Voltages,
         std::array{kLm78Temp1, Temp("temp2", 0x26, kTemp2),
                    Temp("temp3", 0x20, InputDef::kNoInput),  // the pin of in0 in temperature mode
                    kLm78Fan1, kLm78Fan2});

constexpr std::array<RegInit, 2> kLm87Id{{{0x3E, 0x3E, 0x02, 0}, {0x3F, 0x3F, 0x04, 0}}};
constexpr std::array<RegInit, 2> kAdm1024Id{{{0x3E, 0x3E, 0x41, 0}, {0x3F, 0x3F, 0x10, 0}}};
constexpr std::array<RegInit, 2> kHeceta3Id{{{0x3E, 0x3E, 0x00, 0}, {0x3F, 0x3F, 0x10, 0}}};

constexpr ChipDesign Lm87Part(const char* name, std::span<const RegInit> id) {
    return ChipDesign{.name = name,
                      .places = kSmbusOnly,
                      .common = kLm87Regs,
                      .own = id,
                      .inputs = kLm87Inputs,
                      .fanDivExp = &Lm78FanDivExp};
}

constexpr ChipDesign kLm87 = Lm87Part("LM87", kLm87Id);
constexpr ChipDesign kAdm1024 = Lm87Part("ADM1024", kAdm1024Id);
constexpr ChipDesign kHeceta3 = Lm87Part("Heceta 3", kHeceta3Id);

}  // namespace

void AppendLm87Entries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kLm87>());
    out.push_back(PlainEntry<kAdm1024>());
    out.push_back(PlainEntry<kHeceta3>());
}

}  // namespace kelvora::sim
