/*
 * Reads the processor's vendor text and signature with CPUID, and turns such a pair into a display
 * name or a nominal core voltage. Start-up stores the pair in `s.cpu`; the two lookups take it as
 * arguments and touch no hardware. Both split the signature into family, model and stepping, then
 * walk their table from the top and stop at the first match.
 */
#include "cpu/cpu_id.h"

#include <cstring>

#include "cpu/cpu_tables.h"
#include "platform/cpuid.h"
#include "system.h"

namespace kelvora {

namespace {

struct Signature {
    uint32_t family, model, stepping;
};

// Only bits 0-11 of the signature count; the extended fields are not consulted.
Signature Split(uint32_t signature) {
    // Example: 0x0673 splits into family 6, model 7, stepping 3.
    return {(signature >> 8) & 0xF, (signature >> 4) & 0xF, signature & 0xF};
}

bool Matches(const CpuMatch& m, const char* vendor, const Signature& sig) {
    return std::strcmp(m.vendor, vendor) == 0 && sig.family == m.family &&
           sig.model >= m.modelMin && sig.model <= m.modelMax && sig.stepping >= m.steppingMin &&
           sig.stepping <= m.steppingMax;
}

// Lowest byte first, the order in which CPUID packs text: an EBX of 0x756E6547 becomes "Genu".
void StoreRegister(char* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

uint32_t IdentifyCpu(System& s, char* vendor) {
    Cpuid& cpuid = *s.platform.cpuid;
    if (!cpuid.IdFlagToggles())
        return 0;
    const CpuidRegs leaf0 = cpuid.Query(0);
    // The vendor text runs EBX, EDX, ECX; in register order its last two parts would be swapped
    // and no table row would match.
    StoreRegister(vendor, leaf0.ebx);
    StoreRegister(vendor + 4, leaf0.edx);
    StoreRegister(vendor + 8, leaf0.ecx);
    return cpuid.Query(1).eax;
}

void StoreCpuIdentity(System& s) {
    s.cpu.CpuSignature = IdentifyCpu(s, s.cpu.CpuVendor);
    // IdentifyCpu writes exactly twelve bytes and no terminator, which the strcmp in Matches
    // relies on.
    s.cpu.CpuVendor[12] = 0;
}

std::string CpuName(const char* vendor, uint32_t signature) {
    const Signature sig = Split(signature);
    // Family 4 is decided before the vendor.
    if (sig.family == 4)
        return "486-class";
    for (const CpuNameRow& row : CpuNameTable()) {
        if (Matches(row.match, vendor, sig))
            return std::string(row.first) + row.second;
    }
    return "Unknown";
}

double NominalCoreVoltage(const char* vendor, uint32_t signature) {
    const Signature sig = Split(signature);
    for (const CpuVoltageRow& row : CpuVoltageTable()) {
        if (Matches(row.match, vendor, sig))
            return row.volts;
    }
    // Also the result for family 4, which has a name but no voltage row, and for a signature of 0.
    return 0.0;
}

}  // namespace kelvora
