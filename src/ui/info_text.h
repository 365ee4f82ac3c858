#pragma once
#include <string>

#include "cpu/cpu_info.h"
#include "smbus/smbus_host.h"

namespace kelvora {

// The texts of the Info page's fields, in code page 1252, as the page sets them.
// Field 1050 (Name): vendor and model name, or "CPUID not supported".
std::string InfoCpuNameText(const CpuInfo& cpu);
// Field 1051 (Details): family, model, stepping and nominal core voltage, or
// "CPUID not supported".
std::string InfoCpuDetailsText(const CpuInfo& cpu);
// Field 1052 (SMBus): the host controller's name, port and state, or "None".
std::string InfoSmbusText(const SmbusHost& host);

}  // namespace kelvora
