/*
 * Routes each port access to the device that claimed the port, and builds the default dword access
 * from byte accesses. A dword goes whole to the device at its first port, even where the next
 * ports belong to another. Counting comes before the lookup, so unclaimed ports count too, and a
 * dword counts once.
 */
#include "sim/port_space.h"

namespace kelvora::sim {

uint32_t PortDevice::In32(uint16_t port) {
    uint32_t value = 0;
    for (unsigned i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(In8(static_cast<uint16_t>(port + i))) << (8 * i);
    }
    return value;
}

void PortDevice::Out32(uint16_t port, uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) {
        Out8(static_cast<uint16_t>(port + i), static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PortSpace::Claim(uint16_t first, uint16_t last, PortDevice* device) {
    // The counter is wider than a port: a 16-bit one would wrap after 0xFFFF and never end the
    // loop.
    for (uint32_t p = first; p <= last; ++p)
        devices_.Set(static_cast<uint16_t>(p), device);
}

uint8_t PortSpace::In8(uint16_t port) {
    ++counters_.reads;
    PortDevice* d = devices_.Get(port);
    return d != nullptr ? d->In8(port) : 0xFF;
}

void PortSpace::Out8(uint16_t port, uint8_t value) {
    ++counters_.writes;
    if (PortDevice* d = devices_.Get(port))
        d->Out8(port, value);
}

uint32_t PortSpace::In32(uint16_t port) {
    ++counters_.reads;
    PortDevice* d = devices_.Get(port);
    return d != nullptr ? d->In32(port) : 0xFFFFFFFFu;
}

void PortSpace::Out32(uint16_t port, uint32_t value) {
    ++counters_.writes;
    if (PortDevice* d = devices_.Get(port))
        d->Out32(port, value);
}

}  // namespace kelvora::sim
