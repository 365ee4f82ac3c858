// SiS950 and ITE IT8712F: vendor ID 0x90 in register 0x58; the IT8712F reads its VID
// pins in register 0x0A, which the SiS950 lacks (0). Readings at 0x20-0x28 (volts),
// 0x29-0x2B (degrees) and 0x0D-0x0F (fan counts); fan divisors in 0x0B; sensor types
// in 0x51 (bits 0-2 diode, bits 3-5 thermistor). An eight-bit ISA index and no mirror.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

// Fans 1 and 2: three bits each; fan 3: bit 6 chooses 8 over 2.
int IteFanDivExp(const MonitorChip& chip, int fan) {
    const uint8_t r = chip.Reg(0x0B);
    if (fan == 0)
        return r & 7;
    if (fan == 1)
        return (r >> 3) & 7;
    return (r & 0x40) != 0 ? 3 : 1;
}

constexpr std::array<RegInit, 10> kIteRegs{{
    {0x00, 0x00, 0x18, 0x7F},  // configuration, monitoring stopped
    {0x04, 0x09, 0x00, 0xFF},  // interrupt masks
    {0x0B, 0x0B, 0x09, 0x7F},  // fan divisors 2, 2, 2
    {0x0C, 0x0C, 0x00, 0xFF},
    {0x10, 0x12, 0xFF, 0xFF},  // fan limits
    {0x13, 0x15, 0x00, 0xFF},
    {0x30, 0x45, 0x00, 0xFF},  // voltage and temperature limits
    {0x48, 0x48, 0x2D, 0x7F},  // serial-bus address
    {0x50, 0x50, 0xFF, 0xFF},  // ADC channels on
    {0x51, 0x51, 0x38, 0x3F},  // thermistors on all three inputs
}};

constexpr std::array<RegInit, 1> kSis950Own{{{0x58, 0x58, 0x90, 0x00}}};
constexpr std::array<RegInit, 2> kIt8712fOwn{{{0x58, 0x58, 0x90, 0x00}, {0x0A, 0x0A, 0x0C, 0x00}}};

constexpr std::array<InputDef, 15> IteInputs(InputDef in5) {
    return {{
        Volt("in0", 0x20, 0.016, kVcore),
        Volt("in1", 0x21, 0.016, kVcore),
        Volt("in2", 0x22, 0.016, 3.3),
        Volt("in3", 0x23, 0.02688, 5.0),
        Volt("in4", 0x24, 0.064, 12.0),
        in5,
        Volt("in6", 0x26, 0.05028571428571429, -5.0, -2.142857142857143 * 4.096),
        Volt("in7", 0x27, 0.02688, 5.0),  // +5VSB
        Volt("in8", 0x28, 0.016, 3.0),    // VBAT
        Temp("temp1", 0x29, kTemp1),
        Temp("temp2", 0x2A, kTemp2),
        Temp("temp3", 0x2B, kTemp3),
        Fan("fan1", 0x0D, 0, kFan1),
        Fan("fan2", 0x0E, 1, kFan2),
        Fan("fan3", 0x0F, 2, kFan3),
    }};
}

constexpr std::array<InputDef, 15> kSis950Inputs =
    IteInputs(Volt("in5", 0x25, -0.05562913907284768, -12.0));
constexpr std::array<InputDef, 15> kIt8712fInputs =
    IteInputs(Volt("in5", 0x25, 0.0822857142857143, -12.0, -4.142857142857143 * 4.096));

constexpr ChipDesign ItePart(const char* name, std::span<const RegInit> own,
                             std::span<const InputDef> in) {
    return ChipDesign{.name = name,
                      .places = kIsaOrSmbus,
                      .addressIn48 = true,
                      .isaIndexMask = 0xFF,
                      .common = kIteRegs,
                      .own = own,
                      .inputs = in,
                      .fanDivExp = &IteFanDivExp};
}

constexpr ChipDesign kSis950 = ItePart("SiS950", kSis950Own, kSis950Inputs);
constexpr ChipDesign kIt8712f = ItePart("IT8712F", kIt8712fOwn, kIt8712fInputs);

}  // namespace

void AppendIteEntries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kSis950>());
    out.push_back(PlainEntry<kIt8712f>());
}

}  // namespace kelvora::sim
