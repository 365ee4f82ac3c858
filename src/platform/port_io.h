#pragma once
#include <cstdint>

namespace kelvora {

// x86 I/O port space, 0 to 0xFFFF, as 8- and 32-bit accesses. A port with nothing
// behind it reads whatever the bus returns (normally all ones). Implementations
// must not allocate or make a system call per access: SMBus transactions poll a
// status port in tight loops.
class PortIo {
  public:
    virtual ~PortIo() = default;
    virtual uint8_t In8(uint16_t port) = 0;
    virtual void Out8(uint16_t port, uint8_t value) = 0;
    virtual uint32_t In32(uint16_t port) = 0;
    virtual void Out32(uint16_t port, uint32_t value) = 0;
};

}  // namespace kelvora
