#include "platform/linux/x86_port_io.h"

namespace kelvora::linux_platform {

#if defined(__x86_64__) || defined(__i386__)

uint8_t X86PortIo::In8(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

void X86PortIo::Out8(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

uint32_t X86PortIo::In32(uint16_t port) {
    uint32_t value;
    asm volatile("inl %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void X86PortIo::Out32(uint16_t port, uint32_t value) {
    asm volatile("outl %0, %w1" : : "a"(value), "Nd"(port));
}

#else

// No x86 port space on this processor: the privilege step refuses, so these are never
// reached; they answer like an empty bus.
uint8_t X86PortIo::In8(uint16_t) {
    return 0xFF;
}
void X86PortIo::Out8(uint16_t, uint8_t) {}
uint32_t X86PortIo::In32(uint16_t) {
    return 0xFFFFFFFFu;
}
void X86PortIo::Out32(uint16_t, uint32_t) {}

#endif

}  // namespace kelvora::linux_platform
