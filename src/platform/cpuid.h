#pragma once
#include <cstdint>

namespace kelvora {

struct CpuidRegs {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

class Cpuid {
  public:
    virtual ~Cpuid() = default;
    // The EFLAGS ID-flag test: true when bit 21 of EFLAGS can be toggled.
    virtual bool IdFlagToggles() = 0;
    virtual CpuidRegs Query(uint32_t leaf) = 0;
};

}  // namespace kelvora
