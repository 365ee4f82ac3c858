// National LM78, LM78-J and LM79: told apart by the two ID bits of register 0x49.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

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

constexpr std::array<InputDef, 11> kLm78Inputs{{
    Volt("in0", 0x20, 0.016, kVcore),
    Volt("in1", 0x21, 0.016, kVcore),
    Volt("in2", 0x22, 0.016, 3.3),
    Volt("in3", 0x23, 0.02688, 5.0),
    Volt("in4", 0x24, 0.064, 12.0),
    Volt("in5", 0x25, -0.064, -12.0),
    Volt("in6", 0x26, -0.02666666666666667, -5.0),
    Temp("temp1", 0x27, kTemp1),
    Fan("fan1", 0x28, 0, kFan1),
    Fan("fan2", 0x29, 1, kFan2),
    Fan("fan3", 0x2A, 2, kFan3),
}};

constexpr std::array<RegInit, 1> kLm78Id{{{0x49, 0x49, 0x00, 0x00}}};
constexpr std::array<RegInit, 1> kLm78JId{{{0x49, 0x49, 0x40, 0x00}}};
constexpr std::array<RegInit, 1> kLm79Id{{{0x49, 0x49, 0xC0, 0x00}}};

constexpr ChipDesign Lm78Like(const char* name, std::span<const RegInit> id) {
    return ChipDesign{.name = name,
                      .places = kIsaOrSmbus,
                      .regMask = 0x7F,
                      .mirror = true,
                      .addressIn48 = true,
                      .common = kLm78Common,
                      .own = id,
                      .inputs = kLm78Inputs,
                      .fanDivExp = &Lm78FanDivExp};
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
