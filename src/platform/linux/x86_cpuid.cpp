#include "platform/linux/x86_cpuid.h"

namespace kelvora::linux_platform {

#if defined(__x86_64__) || defined(__i386__)

namespace {

constexpr unsigned long kIdFlag = 0x200000;  // EFLAGS bit 21

unsigned long ReadFlags() {
    unsigned long flags;
    asm volatile("pushf\n\tpop %0" : "=r"(flags) : : "memory");
    return flags;
}

void WriteFlags(unsigned long flags) {
    asm volatile("push %0\n\tpopf" : : "r"(flags) : "memory", "cc");
}

}  // namespace

// A processor with CPUID lets bit 21 of EFLAGS be changed; older ones keep it fixed.
bool X86Cpuid::IdFlagToggles() {
    const unsigned long before = ReadFlags();
    WriteFlags(before ^ kIdFlag);
    const unsigned long after = ReadFlags();
    WriteFlags(before);
    return ((before ^ after) & kIdFlag) != 0;
}

CpuidRegs X86Cpuid::Query(uint32_t leaf) {
    CpuidRegs r;
    asm volatile("cpuid" : "=a"(r.eax), "=b"(r.ebx), "=c"(r.ecx), "=d"(r.edx) : "a"(leaf), "c"(0));
    return r;
}

#else

bool X86Cpuid::IdFlagToggles() {
    return false;
}
CpuidRegs X86Cpuid::Query(uint32_t) {
    return {};
}

#endif

}  // namespace kelvora::linux_platform
