// National LM78, LM78-J and LM79: told apart by the two ID bits of register 0x49.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

// Returns the exponent, not the divisor: the power-on 0x50 in register 0x47 gives 1 for fans 0 and
// 1, which FanCount applies as 1 << 1 = 2.
int Lm78FanDivExp(const MonitorChip& chip, int fan) {
    const uint8_t r = chip.Reg(0x47);
    if (fan == 0)
        return (r >> 4) & 3;
    if (fan == 1)
        return r >> 6;
    return 1;
}

namespace {

using namespace inputs;

// Join keeps this order; the size must match 7 voltages + 1 temperature + 3 fans or the table does
// not compile.
constexpr std::array<InputDef, 11> kLm78Inputs =
    Join(kLm78Voltages, std::array{kLm78Temp1}, kLm78Fans);

// The zero mask keeps the host from changing the ID; bits 6-7 are 00, 01 and 11 across the three
// parts.
constexpr std::array<RegInit, 1> kLm78Id{{{0x49, 0x49, 0x00, 0x00}}};
constexpr std::array<RegInit, 1> kLm78JId{{{0x49, 0x49, 0x40, 0x00}}};
constexpr std::array<RegInit, 1> kLm79Id{{{0x49, 0x49, 0xC0, 0x00}}};

constexpr ChipDesign Lm78Like(const char* name, std::span<const RegInit> id) {
    return Lm78Part(name, id, kLm78Inputs, &Lm78FanDivExp);
}

constexpr ChipDesign kLm78 = Lm78Like("LM78", kLm78Id);
constexpr ChipDesign kLm78J = Lm78Like("LM78-J", kLm78JId);
constexpr ChipDesign kLm79 = Lm78Like("LM79", kLm79Id);

}  // namespace

void AppendLm78Entries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kLm78>());
    out.push_back(PlainEntry<kLm78J>());
    out.push_back(PlainEntry<kLm79>());
}

}  // namespace kelvora::sim
