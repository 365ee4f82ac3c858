#pragma once
#include <cstdint>

namespace kelvora {

struct CpuInfo {
    char CpuVendor[13] = {};    // 12 vendor bytes and a terminating 0; empty without CPUID
    uint32_t CpuSignature = 0;  // EAX of leaf 1; 0 without CPUID
};

}  // namespace kelvora
