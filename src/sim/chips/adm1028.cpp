// Analog Devices ADM1028: the 0xC0-class register map with stepping 0xD0.
#include <vector>

#include "sim/chips/d0_family.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

constexpr std::array<RegInit, 2> kAdm1028Id{{{0x3E, 0x3E, 0x41, 0}, {0x3F, 0x3F, 0xD0, 0}}};
constexpr ChipDesign kAdm1028 = D0Part("ADM1028", kAdm1028Id);

}  // namespace

void AppendAdm1028Entries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kAdm1028>());
}

}  // namespace kelvora::sim
