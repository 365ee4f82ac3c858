#pragma once
#include <cstdint>

#include "sim/port_space.h"

namespace kelvora::sim {

// A block of I/O ports that a chip decodes at a base its configuration sets (a PCI
// base register, a Super-I/O logical device base). Moving or disabling the block
// gives back only the ports the chip still holds.
class PortWindow {
  public:
    PortWindow(PortSpace& ports, PortDevice& device, uint16_t size)
        : ports_(ports), device_(device), size_(size) {}
    PortWindow(const PortWindow&) = delete;
    PortWindow& operator=(const PortWindow&) = delete;

    // Decodes `size` ports from `base` when enabled (a base of 0 never decodes).
    void Place(bool enabled, uint16_t base);
    bool Decodes(uint16_t port) const { return open_ && port >= base_ && port - base_ < size_; }
    uint16_t Offset(uint16_t port) const { return static_cast<uint16_t>(port - base_); }
    bool Open() const { return open_; }
    uint16_t Base() const { return base_; }

  private:
    void Release();

    PortSpace& ports_;
    PortDevice& device_;
    uint16_t size_;
    uint16_t base_ = 0;
    bool open_ = false;
};

}  // namespace kelvora::sim
