// ADM1022, THMC50, FMS2701 and VTMon: stepping 0xC0, told apart by the company ID.
#include "sim/chips/d0_family.h"

#include <vector>

#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

// The shared kD0Regs also lists 0x3E and 0x3F, with 0x00, so these rows must take effect over the
// common ones.
constexpr std::array<RegInit, 2> kAdm1022Id{{{0x3E, 0x3E, 0x41, 0}, {0x3F, 0x3F, 0xC0, 0}}};
constexpr std::array<RegInit, 2> kThmc50Id{{{0x3E, 0x3E, 0x49, 0}, {0x3F, 0x3F, 0xC0, 0}}};
constexpr std::array<RegInit, 2> kFms2701Id{{{0x3E, 0x3E, 0xFC, 0}, {0x3F, 0x3F, 0xC0, 0}}};
constexpr std::array<RegInit, 2> kVtmonId{{{0x3E, 0x3E, 0x00, 0}, {0x3F, 0x3F, 0xC0, 0}}};

// D0Part receives the ID table as a span, which does not own its rows; the tables therefore need
// static storage.
constexpr ChipDesign kAdm1022 = D0Part("ADM1022", kAdm1022Id);
constexpr ChipDesign kThmc50 = D0Part("THMC50", kThmc50Id);
constexpr ChipDesign kFms2701 = D0Part("FMS2701", kFms2701Id);
constexpr ChipDesign kVtmon = D0Part("VTMon", kVtmonId);

}  // namespace

// Each design is a template argument of PlainEntry, so it must be a compile-time constant. Entries
// already in the list stay.
void AppendD0Entries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kAdm1022>());
    out.push_back(PlainEntry<kThmc50>());
    out.push_back(PlainEntry<kFms2701>());
    out.push_back(PlainEntry<kVtmon>());
}

}  // namespace kelvora::sim
