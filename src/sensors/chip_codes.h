#pragma once
#include <cstdint>

// The one-byte codes that name the hardware-monitor chip (ChipId) and the SMSC
// Super-I/O that counts fans (SuperIoCode). The high nibble of a chip code is its
// family.
namespace kelvora {

namespace chip {

inline constexpr int32_t kNone = 0x00;
inline constexpr int32_t kLm78 = 0x10;
inline constexpr int32_t kLm78J = 0x11;
inline constexpr int32_t kLm79 = 0x12;
inline constexpr int32_t kMtp008 = 0x18;
inline constexpr int32_t kLm80 = 0x20;
inline constexpr int32_t kW83781d = 0x30;
inline constexpr int32_t kAs99127f = 0x31;      // ASUS vendor word 0x12C3
inline constexpr int32_t kAs99127fRev2 = 0x32;  // Winbond's vendor word 0x5CA3
inline constexpr int32_t kW83627hf = 0x33;
inline constexpr int32_t kW83782d = 0x34;
inline constexpr int32_t kW83783s = 0x35;
inline constexpr int32_t kW83697hf = 0x36;
inline constexpr int32_t kW83l784r = 0x37;
inline constexpr int32_t kLm81Class = 0x40;     // LM81, ADM9240, DS1780, Heceta 2
inline constexpr int32_t kLm87Class = 0x50;     // LM87, ADM1024, Heceta 3
inline constexpr int32_t kAdm1025Class = 0x58;  // ADM1025, Heceta 4
inline constexpr int32_t kSis5595 = 0x60;
inline constexpr int32_t kSis5595b = 0x61;
inline constexpr int32_t kVt82c686a = 0x70;
inline constexpr int32_t kGl518sm = 0x80;
inline constexpr int32_t kGl520sm = 0x88;
inline constexpr int32_t kGl525sm = 0x90;
inline constexpr int32_t kSis950 = 0xA0;
inline constexpr int32_t kIt8712f = 0xA1;
inline constexpr int32_t kAliM5897 = 0xB0;
inline constexpr int32_t kPc87366 = 0xC0;
inline constexpr int32_t kThmc50Class = 0xD0;  // ADM1022, THMC50, FMS2701, VTMon
inline constexpr int32_t kAdm1028 = 0xD8;

// Families, the high nibble.
inline constexpr int32_t kWinbondFamily = 0x30;
inline constexpr int32_t kSis5595Family = 0x60;
inline constexpr int32_t kGenesysFamily = 0x80;  // GL518SM, GL520SM
inline constexpr int32_t kIteFamily = 0xA0;      // SiS950, IT8712F
inline constexpr int32_t kThermalFamily = 0xD0;  // temperatures only

}  // namespace chip

namespace superio {

inline constexpr int32_t kNone = 0x00;
inline constexpr int32_t kLpc47b27x = 0xE0;
inline constexpr int32_t kLpc47b37x = 0xE1;
inline constexpr int32_t kLpc47m10x = 0xE2;
inline constexpr int32_t kLpc47m14x = 0xE3;
inline constexpr int32_t kLpc47s42x = 0xE4;

}  // namespace superio

// The family of a chip code.
[[nodiscard]] constexpr int32_t Family(int32_t chipId) {
    return chipId & 0xF0;
}

}  // namespace kelvora
