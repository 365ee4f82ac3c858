#pragma once
#include <cstdint>

#include "sim/machine.h"
#include "sim/smbus_bus.h"

namespace kelvora::sim {

// One of the two extra SMBus slaves of a Winbond-family chip that carry its
// temperatures 2 and 3. Each answers like an LM75: a two-bit pointer (commands 0 to 3,
// higher commands alias them), a 9-bit temperature word (high byte whole degrees,
// bit 7 of the low byte the half degree), a configuration byte and the hysteresis and
// over-temperature words. The temperature is the parent's own reading, so the bank
// registers and the sub-client always agree.
class WinbondSubclient : public SmbusSlave, public Device {
  public:
    // `high` and `low` are the parent's bytes of the reading.
    WinbondSubclient(const uint8_t& high, const uint8_t& low) : high_(high), low_(low) {}

    bool ReadByte(uint8_t command, uint8_t& value) override;
    bool WriteByte(uint8_t command, uint8_t value) override;
    bool ReadWord(uint8_t command, uint16_t& value) override;
    bool WriteWord(uint8_t command, uint16_t value) override;

  private:
    uint16_t Word(unsigned pointer) const;

    const uint8_t& high_;
    const uint8_t& low_;
    uint8_t config_ = 0x00;
    uint16_t hysteresis_ = 0x4B00;  // 75 degrees
    uint16_t overTemp_ = 0x5000;    // 80 degrees
};

}  // namespace kelvora::sim
