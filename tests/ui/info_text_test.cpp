/*
 * Checks how the processor and SMBus host records become the texts of the Info page, using
 * filled-in structures alone, with no board or dialog. Each test runs a table of inputs and
 * compares whole strings, including blanks at the end.
 */
#include "ui/info_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kelvora {
namespace {

// For these signatures family, model and stepping are one hex digit each, printed in decimal:
// 0x5A0 gives family 5, model 10, stepping 0.
TEST(InfoText, CpuFields) {
    struct Case {
        const char* vendor;
        uint32_t signature;
        const char* name;
        const char* details;
    } cases[] = {
        {"GenuineIntel", 0x683, "GenuineIntel Pentium III E", "Family 6 Model 8 Stepping 3, 1.65V"},
        {"GenuineIntel", 0x5A0, "GenuineIntel Pentium ", "Family 5 Model 10 Stepping 0, 0.00V"},
        {"AuthenticAMD", 0x612, "AuthenticAMD Athlon .25\xB5",
         "Family 6 Model 1 Stepping 2, 1.60V"},
        {"UMC UMC UMC ", 0x435, "UMC UMC UMC  486-class", "Family 4 Model 3 Stepping 5, 0.00V"},
        // Without CPUID the signature is 0; so it is when CPUID answers 0.
        {"", 0, "CPUID not supported", "CPUID not supported"},
        {"GenuineIntel", 0, "CPUID not supported", "CPUID not supported"},
    };
    for (const auto& c : cases) {
        CpuInfo cpu;
        // strncpy pads a shorter vendor with zeros but writes no terminator after a full twelve
        // characters.
        std::strncpy(cpu.CpuVendor, c.vendor, 12);
        cpu.CpuSignature = c.signature;
        EXPECT_EQ(InfoCpuNameText(cpu), c.name);
        EXPECT_EQ(InfoCpuDetailsText(cpu), c.details);
    }
}

// Code 0 gives "None" whatever the other fields hold. For a known host, present only chooses
// between the trailing blank and "(disabled)", and the port is printed in hex without leading
// zeros.
TEST(InfoText, SmbusField) {
    struct Case {
        int32_t code;
        uint16_t base;
        int32_t present;
        const char* text;
    } cases[] = {
        {0, 0xFFF8, 0, "None"},
        {0, 0x5000, 1, "None"},
        {0x11, 0x5000, 1, "Intel 82371EB port 5000h "},  // a present host: trailing blank
        {0x10, 0xFFF8, 0, "Intel 82371AB port FFF8h (disabled)"},
        {0x72, 0x0, 0, "AMD-766 port 0h (disabled)"},
        {0x62, 0xE800, 1, "ALi M1543C B1 port E800h "},
    };
    for (const auto& c : cases) {
        SmbusHost host;
        host.code = c.code;
        host.base = c.base;
        host.present = c.present;
        EXPECT_EQ(InfoSmbusText(host), c.text);
    }
}

}  // namespace
}  // namespace kelvora
