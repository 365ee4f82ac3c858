#pragma once
#include <cstdint>

#include "platform/port_io.h"
#include "sim/sparse_index.h"

namespace kelvora::sim {

// A device that answers a range of I/O ports.
class PortDevice {
  public:
    virtual ~PortDevice() = default;
    virtual uint8_t In8(uint16_t port) = 0;
    virtual void Out8(uint16_t port, uint8_t value) = 0;
    // 32-bit accesses default to four byte accesses, lowest port first.
    virtual uint32_t In32(uint16_t port);
    virtual void Out32(uint16_t port, uint32_t value);
};

// Counts of port operations, for measurements.
struct PortCounters {
    uint64_t reads = 0;
    uint64_t writes = 0;
};

// The simulated machine's port space: a dispatcher from ports to devices. A port that
// no device claims reads all ones and ignores writes, as an empty ISA bus does.
class PortSpace : public PortIo {
  public:
    // Claims ports first..last (inclusive) for the device. A later claim replaces an
    // earlier one on the ports it covers. The device must outlive the space's use.
    void Claim(uint16_t first, uint16_t last, PortDevice* device);
    PortDevice* DeviceAt(uint16_t port) const { return devices_.Get(port); }

    uint8_t In8(uint16_t port) override;
    void Out8(uint16_t port, uint8_t value) override;
    uint32_t In32(uint16_t port) override;
    void Out32(uint16_t port, uint32_t value) override;

    const PortCounters& Counters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }

  private:
    SparseIndex<PortDevice> devices_;  // null where unclaimed
    PortCounters counters_;
};

}  // namespace kelvora::sim
