#pragma once
#include <cstdint>
#include <string>

namespace kelvora {

struct System;

// Runs CPUID: writes the 12 vendor bytes to `vendor` and returns the signature, or
// returns 0 (vendor untouched) when the processor has no CPUID.
uint32_t IdentifyCpu(System& s, char* vendor);
// The start-up step: IdentifyCpu into s.cpu.CpuVendor, its result as s.cpu.CpuSignature,
// and the vendor text terminated after its twelfth byte.
void StoreCpuIdentity(System& s);
// The processor's marketing name (code page 1252: the micro sign is 0xB5).
std::string CpuName(const char* vendor, uint32_t signature);
// Nominal core voltage in volts; 0.0 when unknown.
double NominalCoreVoltage(const char* vendor, uint32_t signature);

}  // namespace kelvora
