/*
 * Checks the CPUID wrapper against /proc/cpuinfo: leaf 0 must spell the kernel's vendor name and
 * leaf 1 must give its family number. The test skips on other processors, or where no vendor line
 * can be read.
 */
#include "platform/linux/x86_cpuid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace kelvora::linux_platform {
namespace {

// Takes the first line that begins with the key and has a colon; colon + 2 steps over the colon
// and the space after it. Empty when nothing matches.
std::string CpuinfoField(const std::string& key) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos && colon + 2 <= line.size())
                return line.substr(colon + 2);
        }
    }
    return {};
}

// The real instruction agrees with what the kernel found at boot.
TEST(X86Cpuid, AgreesWithTheKernel) {
#if defined(__x86_64__) || defined(__i386__)
    X86Cpuid cpuid;
    ASSERT_TRUE(cpuid.IdFlagToggles());
    const CpuidRegs leaf0 = cpuid.Query(0);
    // The 13th byte stays zero and ends the string.
    char vendor[13] = {};
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    const std::string kernelVendor = CpuinfoField("vendor_id");
    if (kernelVendor.empty())
        GTEST_SKIP() << "no /proc/cpuinfo";
    EXPECT_EQ(vendor, kernelVendor);

    const uint32_t eax = cpuid.Query(1).eax;
    // Bits 8 to 11 hold the base family: 0x6 stands as it is, while 0xF with an extended family of
    // 8 gives 23.
    uint32_t family = (eax >> 8) & 0xF;
    if (family == 0xF)
        family += (eax >> 20) & 0xFF;  // the kernel adds the extended family
    EXPECT_EQ(std::to_string(family), CpuinfoField("cpu family"));
#else
    GTEST_SKIP() << "not an x86 processor";
#endif
}

}  // namespace
}  // namespace kelvora::linux_platform
