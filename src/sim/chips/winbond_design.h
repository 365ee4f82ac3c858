#pragma once
#include <array>
#include <span>

#include "sim/chips/input_defs.h"
#include "sim/chips/lm78_kind.h"
#include "sim/chips/winbond.h"

// The input rows and register-map layout the Winbond-made parts (W837xx and the ASUS
// AS99127F) share; each part's file picks its rows from these.
namespace kelvora::sim::winbond_design {

// Inputs 0 to 4, the same on every part of the family.
inline constexpr std::array<InputDef, 5> kIn0To4{{
    inputs::Volt("in0", 0x20, 0.016, inputs::kVcore),
    inputs::Volt("in1", 0x21, 0.016, inputs::kVcore),
    inputs::Volt("in2", 0x22, 0.016, 3.3),
    inputs::Volt("in3", 0x23, 0.02688, 5.0),
    inputs::Volt("in4", 0x24, 0.0608, 12.0),
}};

// Input 6 of the W83781D: -5V through a negative factor.
inline constexpr InputDef kIn6Negative = inputs::Volt("in6", 0x26, -0.0240794701986755, -5.0);

// Inputs 5 and 6 through the positive dividers of the later parts.
inline constexpr InputDef kIn5Positive =
    inputs::Volt("in5", 0x25, 0.0822857142857143, -12.0, -4.142857142857143 * 3.6);
inline constexpr InputDef kIn6Positive =
    inputs::Volt("in6", 0x26, 0.05028571428571429, -5.0, -2.142857142857143 * 3.6);

// Temperature 1 in bank 0; temperatures 2 and 3 in banks 1 and 2.
inline constexpr InputDef kTemp2Bank1 = inputs::Special("temp2", kBank1Temp, inputs::kTemp2);
inline constexpr InputDef kTemp3Bank2 = inputs::Special("temp3", kBank2Temp, inputs::kTemp3);

// A reading in bank 5 (+5VSB, VBAT) with its volts per count.
constexpr InputDef BankVolt(const char* name, uint8_t tag, double scale, double nominal) {
    InputDef s = inputs::Special(name, tag, nominal);
    s.scale = scale;
    return s;
}
inline constexpr InputDef kVbat = BankVolt("in8", kBank5Reg51, 0.016, 3.0);

// The thirteen inputs of a part with three temperatures and three fans; inputs 5 and 6
// are what set those parts apart.
constexpr std::array<InputDef, 13> ThreeTempInputs(InputDef in5, InputDef in6) {
    return inputs::Join(kIn0To4, std::array{in5, in6, kLm78Temp1, kTemp2Bank1, kTemp3Bank2},
                        kLm78Fans);
}

// A part on the LM78's register map with the family's bank 0; `has5D` for the parts
// that keep bit 2 of each fan divisor in register 0x5D.
constexpr ChipDesign WinbondPart(const char* name, std::span<const RegInit> own,
                                 std::span<const InputDef> in, bool has5D) {
    ChipDesign d = Lm78Part(name, own, in, has5D ? &WinbondFanDivExp5D : &WinbondFanDivExp);
    d.family = kWinbondBank0;
    return d;
}

}  // namespace kelvora::sim::winbond_design
