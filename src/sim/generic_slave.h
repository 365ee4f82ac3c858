#pragma once
#include <array>
#include <cstdint>

#include "sim/machine.h"
#include "sim/smbus_bus.h"

namespace kelvora::sim {

// An SMBus device with 256 byte registers and 256 independent word registers, for
// exercising transactions before any chip model is involved.
class GenericSlave : public SmbusSlave, public Device {
  public:
    std::array<uint8_t, 256> bytes{};
    std::array<uint16_t, 256> words{};

    bool ReadByte(uint8_t command, uint8_t& value) override {
        value = bytes[command];
        return true;
    }
    bool WriteByte(uint8_t command, uint8_t value) override {
        bytes[command] = value;
        return true;
    }
    bool ReadWord(uint8_t command, uint16_t& value) override {
        value = words[command];
        return true;
    }
    bool WriteWord(uint8_t command, uint16_t value) override {
        words[command] = value;
        return true;
    }
};

}  // namespace kelvora::sim
