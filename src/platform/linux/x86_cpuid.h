#pragma once
#include <cstdint>

#include "platform/cpuid.h"

namespace kelvora::linux_platform {

// The processor's own CPUID instruction, after the EFLAGS ID-flag test.
class X86Cpuid : public Cpuid {
  public:
    bool IdFlagToggles() override;
    CpuidRegs Query(uint32_t leaf) override;
};

}  // namespace kelvora::linux_platform
