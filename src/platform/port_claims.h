#pragma once
#include <cstdint>
#include <string>

namespace kelvora {

// An inclusive range of I/O ports.
struct PortSpan {
    uint16_t first = 0;
    uint16_t last = 0;
};

// A PCI function on domain 0, as configuration mechanism #1 reaches it.
struct PciPlace {
    unsigned bus = 0;
    unsigned device = 0;
    unsigned function = 0;
};

// What the operating system says about a range of ports the program is about to use.
struct PortClaim {
    enum class State {
        Free,     // no driver of the kernel holds any port of it
        Held,     // `driver` holds it
        Unknown,  // the system cannot tell (`why`): the range is not taken as free
    };
    State state = State::Free;
    std::string driver;
    std::string why;
    // The holder publishes sensors the kernel's own reading (--hwmon) shows.
    bool hwmonSensors = false;
};

// Which of the kernel's drivers holds a range of ports. Two masters on one SMBus host
// or one index/data pair corrupt each other's transactions, so the program asks before
// it touches a host's or a chip's ports. Asked at start-up only.
class PortClaims {
  public:
    virtual ~PortClaims() = default;
    // The holder of any port of `span`; `place`, when not null, is the PCI function
    // whose decoding puts the range there (a driver bound to it holds the range too).
    virtual PortClaim Holder(PortSpan span, const PciPlace* place) = 0;
};

}  // namespace kelvora
