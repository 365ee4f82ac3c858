/*
 * Holds the constant rows behind the processor name and core voltage lookups. M and MS build the
 * match part of a row: M accepts every stepping, MS limits it. The two tables are scanned
 * separately and group models differently, so a processor can have a name and no voltage. Intel
 * family 6 model 4, for instance, reaches the general "Pentium " row but matches no voltage row.
 */
#include "cpu/cpu_tables.h"

namespace kelvora {

namespace {

// Compared whole and with case against the twelve bytes CPUID returns, so the spelling must stay
// exact.
constexpr char kIntel[] = "GenuineIntel";
constexpr char kAmd[] = "AuthenticAMD";
constexpr char kCyrix[] = "CyrixInstead";
constexpr char kCentaur[] = "CentaurHauls";
constexpr char kRise[] = "RiseRiseRise";

// Model ranges; every stepping.
constexpr CpuMatch M(const char* vendor, uint8_t family, uint8_t modelMin, uint8_t modelMax) {
    return {vendor, family, modelMin, modelMax, 0, 15};
}
constexpr CpuMatch M(const char* vendor, uint8_t family, uint8_t model) {
    return M(vendor, family, model, model);
}
// One model (or a model range) and a stepping range.
constexpr CpuMatch MS(const char* vendor, uint8_t family, uint8_t modelMin, uint8_t modelMax,
                      uint8_t steppingMin, uint8_t steppingMax) {
    return {vendor, family, modelMin, modelMax, steppingMin, steppingMax};
}
// The highest value of a 4-bit model field. As an upper bound it leaves the range open: 0 to kAny
// takes every model, 8 to kAny takes model 8 and up.
constexpr uint8_t kAny = 15;

// "µ" is the byte 0xB5 of code page 1252.
#define MICRO "\xB5"

// The two pieces are joined with nothing between them, so a space has to be part of one: "Pentium
// " carries it at its end, " .30" at its start, and "K6" with "-2" needs none. Where steppings
// separate two names, the ranges meet without a gap: AMD family 5 model 8 is "K6-2" through
// stepping 7 and "K6-2 CXT" from stepping 8.
constexpr CpuNameRow kNames[] = {
    {M(kIntel, 5, 4), "Pentium ", "MMX"},
    {M(kIntel, 5, 8), "Pentium ", "MMX"},
    {M(kIntel, 5, 0, kAny), "Pentium ", ""},
    {M(kIntel, 6, 0, 1), "Pentium ", "Pro"},
    {M(kIntel, 6, 3), "Pentium ", "II .28" MICRO},
    {M(kIntel, 6, 5), "Pentium ", "II .25" MICRO},
    {M(kIntel, 6, 6), "Pentium ", "II A"},
    {M(kIntel, 6, 7), "Pentium ", "III"},
    {M(kIntel, 6, 8), "Pentium ", "III E"},
    {M(kIntel, 6, 10), "Pentium ", "III E Xeon"},
    {M(kIntel, 6, 0, kAny), "Pentium ", ""},
    {M(kIntel, 7, 0, kAny), "Itanium", ""},
    {M(kIntel, 15, 0, kAny), "Pentium ", "4"},

    {M(kAmd, 5, 0, 3), "5k86", ""},
    {M(kAmd, 5, 6), "K6", " .30" MICRO},
    {M(kAmd, 5, 7), "K6", " .25" MICRO},
    {MS(kAmd, 5, 8, 8, 0, 7), "K6", "-2"},
    {MS(kAmd, 5, 8, 8, 8, 15), "K6", "-2 CXT"},
    {M(kAmd, 5, 9), "K6", "-III"},
    {MS(kAmd, 5, 13, 13, 0, 3), "K6", "-III+"},
    {MS(kAmd, 5, 13, 13, 4, 15), "K6", "-2+"},
    {M(kAmd, 5, 0, kAny), "K6", ""},
    {M(kAmd, 6, 3), "Duron", ""},
    {M(kAmd, 6, 1), "Athlon ", ".25" MICRO},
    {M(kAmd, 6, 2), "Athlon ", ".18" MICRO},
    {M(kAmd, 6, 4), "Athlon ", "TBird"},
    {M(kAmd, 6, 6), "Athlon ", "4"},
    {M(kAmd, 6, 0, kAny), "Athlon ", ""},

    {M(kCyrix, 5, 4), "MediaGXm", ""},
    {M(kCyrix, 5, 0, kAny), "6x86", ""},
    {M(kCyrix, 6, 5), "VIA Cyrix III", ""},
    {M(kCyrix, 6, 0, kAny), "6x86MX/MII", ""},

    {M(kCentaur, 5, 4), "WinChip ", "C6"},
    {M(kCentaur, 5, 8), "WinChip ", "2"},
    {M(kCentaur, 5, 0, kAny), "WinChip ", ""},
    {M(kCentaur, 6, 6), "VIA Cyrix III", ""},

    {M(kRise, 5, 0), "mP6 ", ".25" MICRO},
    {M(kRise, 5, 2), "mP6 ", ".18" MICRO},
    {M(kRise, 5, 0, kAny), "mP6 ", ""},
};

// For Intel family 6 from model 8 up, the stepping decides, and the row for every stepping must
// stay last of the three. Model 8 gives 1.75 V at stepping 10, 1.7 V at stepping 6 and 1.65 V at
// stepping 3; with the last row moved up, all three would give 1.65 V.
constexpr CpuVoltageRow kVoltages[] = {
    {M(kIntel, 5, 2), 3.3},
    {M(kIntel, 5, 7), 3.3},
    {M(kIntel, 5, 4), 2.8},
    {M(kIntel, 5, 8), 2.0},
    {M(kIntel, 6, 0, 1), 3.3},
    {M(kIntel, 6, 3), 2.8},
    {M(kIntel, 6, 5, 7), 2.0},
    {MS(kIntel, 6, 8, kAny, 10, 15), 1.75},
    {MS(kIntel, 6, 8, kAny, 6, 6), 1.7},
    {M(kIntel, 6, 8, kAny), 1.65},
    {M(kIntel, 7, 0, kAny), 1.5},
    {M(kIntel, 15, 0, kAny), 1.7},

    {M(kAmd, 5, 0, 3), 3.52},
    {M(kAmd, 5, 6), 2.9},
    {M(kAmd, 5, 7, 8), 2.2},
    {M(kAmd, 5, 9), 2.4},
    {M(kAmd, 5, 13), 2.0},
    {M(kAmd, 6, 1), 1.6},
    {M(kAmd, 6, 3), 1.5},
    {M(kAmd, 6, 4), 1.7},
    {M(kAmd, 6, 0, kAny), 1.8},

    {M(kCyrix, 5, 4), 3.3},
    {M(kCyrix, 5, 0, kAny), 3.52},
    {M(kCyrix, 6, 5), 2.2},
    {M(kCyrix, 6, 0, kAny), 2.9},

    {M(kCentaur, 5, 4), 3.3},
    {M(kCentaur, 5, 8), 3.3},
    {M(kCentaur, 6, 0, kAny), 2.0},

    {M(kRise, 5, 0), 2.8},
    {M(kRise, 5, 2), 2.0},
};

#undef MICRO

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const CpuNameRow> CpuNameTable() {
    return kNames;
}
std::span<const CpuVoltageRow> CpuVoltageTable() {
    return kVoltages;
}

}  // namespace kelvora
