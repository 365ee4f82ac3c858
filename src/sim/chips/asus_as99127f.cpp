// ASUS AS99127F, a Winbond design reached over the SMBus only, in its two revisions:
// "AS99127F" with the ASUS vendor word 0x12C3 and "AS99127F-B" (revision 2) with
// Winbond's 0x5CA3; both carry chip ID 0x31 in register 0x58. The first reads 0 in
// the serial-bus address register 0x48; the second keeps its address there, as the
// Winbond parts do.
#include <vector>

#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"
#include "sim/chips/winbond.h"
#include "sim/chips/winbond_design.h"

namespace kelvora::sim {

namespace {

using namespace inputs;
using namespace winbond_design;

// The ASUS variant: -12V through a negative factor; -5V like the W83781D.
constexpr std::array<InputDef, 13> kAsusAll =
    ThreeTempInputs(Volt("in5", 0x25, -0.064, -12.0), kIn6Negative);
// The Winbond-ID variant: both negative rails through positive dividers.
constexpr std::array<InputDef, 13> kWinbondIdAll = ThreeTempInputs(kIn5Positive, kIn6Positive);

constexpr std::array<RegInit, 2> kAs99127fOwn{{
    {0x48, 0x48, 0x00, 0x00},  // no serial-bus address register
    {0x58, 0x58, 0x31, 0x00},
}};
constexpr std::array<RegInit, 1> kAs99127fBOwn{{{0x58, 0x58, 0x31, 0x00}}};

constexpr ChipDesign AsusPart(const char* name, std::span<const RegInit> own,
                              std::span<const InputDef> in, bool addressIn48) {
    ChipDesign d = WinbondPart(name, own, in, false);
    d.places = kSmbusOnly;
    d.addressIn48 = addressIn48;
    return d;
}

constexpr WinbondDesign kAs99127f{AsusPart("AS99127F", kAs99127fOwn, kAsusAll, false), 0x12C3, 0x06,
                                  2};
constexpr WinbondDesign kAs99127fB{AsusPart("AS99127F-B", kAs99127fBOwn, kWinbondIdAll, true),
                                   0x5CA3, 0x06, 2};

}  // namespace

void AppendAs99127fEntries(std::vector<ChipEntry>& out) {
    out.push_back(MonitorEntry<WinbondChip, kAs99127f>());
    out.push_back(MonitorEntry<WinbondChip, kAs99127fB>());
}

}  // namespace kelvora::sim
