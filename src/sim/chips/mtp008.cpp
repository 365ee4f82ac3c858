// Myson MTP008: an LM78 with chip ID 0xAC in register 0x58, a third fan divisor in
// bits 6-7 of 0x56 and inputs 4 and 5 usable as temperatures 2 and 3 (bit 0 of 0x57).
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

int Mtp008FanDivExp(const MonitorChip& chip, int fan) {
    return fan == 2 ? chip.Reg(0x56) >> 6 : Lm78FanDivExp(chip, fan);
}

constexpr std::array<InputDef, 13> kMtp008Inputs =
    Join(kLm78Voltages,
         std::array{kLm78Temp1,
                    Temp("temp2", 0x24, InputDef::kNoInput),  // the pin of in4, in temperature mode
                    Temp("temp3", 0x25, InputDef::kNoInput)},  // the pin of in5
         kLm78Fans);

constexpr std::array<RegInit, 4> kMtp008Own{{
    {0x49, 0x49, 0x00, 0x00},
    {0x56, 0x56, 0x40, 0xFF},  // fan 3 divisor 2
    {0x57, 0x57, 0x00, 0xFF},  // inputs 4 and 5 measure volts
    {0x58, 0x58, 0xAC, 0x00},
}};

constexpr ChipDesign kMtp008 = Lm78Part("MTP008", kMtp008Own, kMtp008Inputs, &Mtp008FanDivExp);

}  // namespace

void AppendMtp008Entries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kMtp008>());
}

}  // namespace kelvora::sim
