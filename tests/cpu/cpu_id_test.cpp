/*
 * Checks processor identification at two levels: the lookups that turn a vendor string and a
 * signature into a name and a nominal core voltage, and the reading of that vendor and signature
 * from a simulated board. The lookups take plain values and need no machine, so their table can
 * cover processors that have no board file. The board test builds a system from each board file,
 * calls IdentifyCpu with a raw buffer, then StoreCpuIdentity on the same system, and holds both
 * results against one expected row.
 */
#include "cpu/cpu_id.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/sim_system.h"

namespace kelvora {
namespace {

// One row drives both lookups. The signature packs the stepping in bits 0-3, the model in bits 4-7
// and the family in bits 8-11, so 0x068A is family 6, model 8, stepping 10.
struct CpuCase {
    const char* vendor;
    uint32_t signature;
    // Compared in full: the trailing space of "Pentium " counts, and the micro sign is the single
    // byte B5, not its two-byte UTF-8 form.
    const char* name;
    // Independent of the name: 0x0670 from CentaurHauls is "Unknown" yet expects 2.0.
    double volts;
};

// Names and nominal voltages, the rows chosen where the tables split on model or
// stepping, where a vendor falls through to "Unknown" or 0.0, and where family 4 is
// decided before the vendor.
TEST(CpuTables, NameAndNominalVoltage) {
    const CpuCase cases[] = {
        {"GenuineIntel", 0x0683, "Pentium III E", 1.65},
        {"GenuineIntel", 0x068A, "Pentium III E", 1.75},
        {"GenuineIntel", 0x0686, "Pentium III E", 1.7},
        {"GenuineIntel", 0x06B1, "Pentium ", 1.65},  // model 11: no name, voltage row "8 or more"
        {"GenuineIntel", 0x06A0, "Pentium III E Xeon", 1.65},
        {"GenuineIntel", 0x0633, "Pentium II .28\xB5", 2.8},
        {"GenuineIntel", 0x0652, "Pentium II .25\xB5", 2.0},
        {"GenuineIntel", 0x0660, "Pentium II A", 2.0},
        {"GenuineIntel", 0x0672, "Pentium III", 2.0},
        {"GenuineIntel", 0x0619, "Pentium Pro", 3.3},
        {"GenuineIntel", 0x0620, "Pentium ", 0.0},
        {"GenuineIntel", 0x0640, "Pentium ", 0.0},
        {"GenuineIntel", 0x0543, "Pentium MMX", 2.8},
        {"GenuineIntel", 0x0581, "Pentium MMX", 2.0},
        {"GenuineIntel", 0x0525, "Pentium ", 3.3},
        {"GenuineIntel", 0x0570, "Pentium ", 3.3},
        {"GenuineIntel", 0x0510, "Pentium ", 0.0},
        {"GenuineIntel", 0x0700, "Itanium", 1.5},
        {"GenuineIntel", 0x0F12, "Pentium 4", 1.7},
        {"GenuineIntel", 0x0F6F | 0x0FF00000, "Pentium 4", 1.7},  // extended fields ignored
        {"GenuineIntel", 0x0480, "486-class", 0.0},
        {"GenuineIntel", 0x0300, "Unknown", 0.0},
        {"AuthenticAMD", 0x0500, "5k86", 3.52},
        {"AuthenticAMD", 0x0531, "5k86", 3.52},
        {"AuthenticAMD", 0x0562, "K6 .30\xB5", 2.9},
        {"AuthenticAMD", 0x0570, "K6 .25\xB5", 2.2},
        {"AuthenticAMD", 0x0587, "K6-2", 2.2},
        {"AuthenticAMD", 0x0588, "K6-2 CXT", 2.2},
        {"AuthenticAMD", 0x058C, "K6-2 CXT", 2.2},
        {"AuthenticAMD", 0x0591, "K6-III", 2.4},
        {"AuthenticAMD", 0x05D0, "K6-III+", 2.0},
        {"AuthenticAMD", 0x05D3, "K6-III+", 2.0},
        {"AuthenticAMD", 0x05D4, "K6-2+", 2.0},
        {"AuthenticAMD", 0x0540, "K6", 0.0},
        {"AuthenticAMD", 0x0612, "Athlon .25\xB5", 1.6},
        {"AuthenticAMD", 0x0621, "Athlon .18\xB5", 1.8},
        {"AuthenticAMD", 0x0630, "Duron", 1.5},
        {"AuthenticAMD", 0x0642, "Athlon TBird", 1.7},
        {"AuthenticAMD", 0x0662, "Athlon 4", 1.8},
        {"AuthenticAMD", 0x0680, "Athlon ", 1.8},
        {"AuthenticAMD", 0x0F48, "Unknown", 0.0},
        {"CyrixInstead", 0x0544, "MediaGXm", 3.3},
        {"CyrixInstead", 0x0520, "6x86", 3.52},
        {"CyrixInstead", 0x0652, "VIA Cyrix III", 2.2},
        {"CyrixInstead", 0x0601, "6x86MX/MII", 2.9},
        {"CentaurHauls", 0x0541, "WinChip C6", 3.3},
        {"CentaurHauls", 0x0585, "WinChip 2", 3.3},
        {"CentaurHauls", 0x0590, "WinChip ", 0.0},
        {"CentaurHauls", 0x0663, "VIA Cyrix III", 2.0},
        {"CentaurHauls", 0x0670, "Unknown", 2.0},
        {"RiseRiseRise", 0x0500, "mP6 .25\xB5", 2.8},
        {"RiseRiseRise", 0x0520, "mP6 .18\xB5", 2.0},
        {"RiseRiseRise", 0x0580, "mP6 ", 0.0},
        {"UMC UMC UMC ", 0x0435, "486-class", 0.0},
        {"UMC UMC UMC ", 0x0535, "Unknown", 0.0},
        {"NexGenDriven", 0x0562, "Unknown", 0.0},
        {"genuineintel", 0x0683, "Unknown", 0.0},   // compared case-sensitively
        {"GenuineIntel ", 0x0683, "Unknown", 0.0},  // and as whole strings
        {"", 0x0683, "Unknown", 0.0},
    };
    for (const CpuCase& c : cases) {
        // The signature shows up in decimal in a failure message: 0x0683 is printed as 1667.
        SCOPED_TRACE(std::string(c.vendor) + " " + std::to_string(c.signature));
        EXPECT_EQ(CpuName(c.vendor, c.signature), c.name);
        EXPECT_DOUBLE_EQ(NominalCoreVoltage(c.vendor, c.signature), c.volts);
    }
}

struct BoardCpuCase {
    const char* board;
    const char* vendor;
    // 0 marks the board without CPUID and selects the untouched-buffer check below.
    uint32_t signature;
};

// The start-up step on the boards of tests/boards/cpu: vendor bytes in the order EBX,
// EDX, ECX, the signature from leaf 1, and nothing at all without CPUID.
TEST(IdentifyCpu, ReadsVendorAndSignatureFromTheBoard) {
    const BoardCpuCase cases[] = {
        {"intel_pentium3e", "GenuineIntel", 0x683}, {"amd_k6_2_cxt", "AuthenticAMD", 0x58C},
        {"cyrix_via_c3", "CyrixInstead", 0x652},    {"idt_winchip2", "CentaurHauls", 0x585},
        {"nexgen_unknown", "NexGenDriven", 0x562},  {"no_cpuid", "", 0},
    };
    for (const BoardCpuCase& c : cases) {
        SCOPED_TRACE(c.board);
        // A new system for each row, so an identity stored for one board cannot satisfy the checks
        // of the next.
        test::SimSystem s(std::string(KELVORA_TEST_DIR) + "/boards/cpu/" + c.board + ".json");
        char vendor[13];
        // '#' occurs in no expected vendor, so a byte that was never written stays
        // distinguishable, even from a terminating zero.
        std::memset(vendor, '#', sizeof vendor);
        const uint32_t signature = IdentifyCpu(*s, vendor);
        EXPECT_EQ(signature, c.signature);
        // Branches on the expected signature, not the returned one, so a wrong result cannot pick
        // the easier check.
        if (c.signature == 0) {
            EXPECT_EQ(std::string(vendor, 13), std::string(13, '#'));  // not written
        } else {
            // The length is given because the raw buffer has no terminator; reading it as a C
            // string would run past its end.
            EXPECT_EQ(std::string(vendor, 12), c.vendor);
            EXPECT_EQ(vendor[12], '#');  // exactly 12 bytes written
        }
        StoreCpuIdentity(*s);
        // Unlike the raw buffer, the stored vendor must be zero-terminated; without CPUID it is
        // the empty string.
        EXPECT_STREQ(s->cpu.CpuVendor, c.vendor);
        EXPECT_EQ(s->cpu.CpuSignature, c.signature);
    }
}

}  // namespace
}  // namespace kelvora
