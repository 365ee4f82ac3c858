#pragma once
#include <cstdint>

#include "platform/port_io.h"

namespace kelvora::linux_platform {

// The processor's own IN and OUT instructions. They work only after the process has
// raised its I/O privilege level (see IoplPrivilege); before that each access faults.
// No system call is made per access.
class X86PortIo : public PortIo {
  public:
    uint8_t In8(uint16_t port) override;
    void Out8(uint16_t port, uint8_t value) override;
    uint32_t In32(uint16_t port) override;
    void Out32(uint16_t port, uint32_t value) override;
};

}  // namespace kelvora::linux_platform
