#pragma once
#include <cstdint>

#include "sim/chips/monitor_chip.h"
#include "sim/machine.h"
#include "sim/port_space.h"

namespace kelvora::sim {

// The LM78 kind's ISA interface: the index (address) register at base + 5 and the
// data register at base + 6. The other six ports of the block are not decoded.
// Reading the index port gives the index with the busy bit (7) clear. While the index
// points into 0x60-0x7F (the mirror of 0x20-0x3F on parts that have it) every data
// access advances it, wrapping from 0x7F back to 0x60.
class IsaPair : public PortDevice, public Device {
  public:
    IsaPair(MonitorChip& chip, uint16_t base) : chip_(chip), base_(base) {}

    uint8_t In8(uint16_t port) override;
    void Out8(uint16_t port, uint8_t value) override;

    uint16_t Base() const { return base_; }
    uint8_t Index() const { return index_; }

  private:
    void Advance();

    MonitorChip& chip_;
    uint16_t base_;
    uint8_t index_ = 0;
};

}  // namespace kelvora::sim
