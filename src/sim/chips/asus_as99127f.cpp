// ASUS AS99127F, a Winbond design reached over the SMBus only, in its two variants:
// "AS99127F" with the ASUS vendor word 0x12C3 and "AS99127F-B" with Winbond's 0x5CA3;
// both carry chip ID 0x31 in register 0x58. Neither keeps its address in register
// 0x48, so an address scan does not take them for an LM78.
#include <vector>

#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"
#include "sim/chips/winbond.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

constexpr std::array<InputDef, 13> InputsWith(InputDef in5, InputDef in6) {
    return {{
        Volt("in0", 0x20, 0.016, kVcore),
        Volt("in1", 0x21, 0.016, kVcore),
        Volt("in2", 0x22, 0.016, 3.3),
        Volt("in3", 0x23, 0.02688, 5.0),
        Volt("in4", 0x24, 0.0608, 12.0),
        in5,
        in6,
        Temp("temp1", 0x27, kTemp1),
        Special("temp2", kBank1Temp, kTemp2),
        Special("temp3", kBank2Temp, kTemp3),
        Fan("fan1", 0x28, 0, kFan1),
        Fan("fan2", 0x29, 1, kFan2),
        Fan("fan3", 0x2A, 2, kFan3),
    }};
}

// The ASUS variant: -12V through a negative factor; -5V like the W83781D.
constexpr std::array<InputDef, 13> kAsusAll =
    InputsWith(Volt("in5", 0x25, -0.064, -12.0), Volt("in6", 0x26, -0.0240794701986755, -5.0));
// The Winbond-ID variant: both negative rails through positive dividers.
constexpr std::array<InputDef, 13> kWinbondIdAll =
    InputsWith(Volt("in5", 0x25, 0.0822857142857143, -12.0, -4.142857142857143 * 3.6),
               Volt("in6", 0x26, 0.05028571428571429, -5.0, -2.142857142857143 * 3.6));

constexpr std::array<RegInit, 2> kAs99127fOwn{{
    {0x48, 0x48, 0x00, 0x00},  // no serial-bus address register
    {0x58, 0x58, 0x31, 0x00},
}};

constexpr ChipDesign AsusPart(const char* name, std::span<const InputDef> in) {
    return ChipDesign{.name = name,
                      .places = kSmbusOnly,
                      .regMask = 0x7F,
                      .mirror = true,
                      .addressIn48 = false,
                      .common = kLm78Common,
                      .family = kWinbondBank0,
                      .own = kAs99127fOwn,
                      .inputs = in,
                      .fanDivExp = &WinbondFanDivExp};
}

constexpr WinbondDesign kAs99127f{AsusPart("AS99127F", kAsusAll), 0x12C3, 0x06, 2};
constexpr WinbondDesign kAs99127fB{AsusPart("AS99127F-B", kWinbondIdAll), 0x5CA3, 0x06, 2};

}  // namespace

void AppendAs99127fEntries(std::vector<ChipEntry>& out) {
    out.push_back(MonitorEntry<WinbondChip, kAs99127f>());
    out.push_back(MonitorEntry<WinbondChip, kAs99127fB>());
}

}  // namespace kelvora::sim
