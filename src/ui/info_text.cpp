/*
 * Formats processor and SMBus host data as one-line texts, each function working only from the
 * struct passed in and keeping no state. A zero signature or host code returns a fixed text before
 * any lookup is made. Otherwise snprintf builds the text in a local buffer and cuts whatever would
 * not fit.
 */
#include "ui/info_text.h"

#include <cstdio>

#include "cpu/cpu_id.h"
#include "smbus/host_discovery.h"

namespace kelvora {

namespace {

constexpr char kNoCpuid[] = "CPUID not supported";

}  // namespace

std::string InfoCpuNameText(const CpuInfo& cpu) {
    if (cpu.CpuSignature == 0)
        return kNoCpuid;
    char text[128];
    std::snprintf(text, sizeof text, "%s %s", cpu.CpuVendor,
                  CpuName(cpu.CpuVendor, cpu.CpuSignature).c_str());
    return text;
}

std::string InfoCpuDetailsText(const CpuInfo& cpu) {
    if (cpu.CpuSignature == 0)
        return kNoCpuid;
    // Each number is four bits of the signature: 0x683 gives Family 6 Model 8 Stepping 3.
    const uint32_t sig = cpu.CpuSignature;
    char ids[64];
    std::snprintf(ids, sizeof ids, "Family %d Model %d Stepping %d",
                  static_cast<int>((sig >> 8) & 0xF), static_cast<int>((sig >> 4) & 0xF),
                  static_cast<int>(sig & 0xF));
    char text[128];
    std::snprintf(text, sizeof text, "%s, %.2lfV", ids,
                  NominalCoreVoltage(cpu.CpuVendor, cpu.CpuSignature));
    return text;
}

std::string InfoSmbusText(const SmbusHost& host) {
    if (host.code == 0)
        return "None";
    char text[128];
    std::snprintf(text, sizeof text, "%s port %Xh %s", SmbusHostName(host.code),
                  static_cast<unsigned>(host.base), host.present ? "" : "(disabled)");
    return text;
}

}  // namespace kelvora
