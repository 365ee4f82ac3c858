#pragma once
#include <array>
#include <cstdint>

namespace kelvora::sim {

// A device on the simulated SMBus. Each call is one bus transaction addressed to the
// device; false means the device did not acknowledge (the host then reports an
// error). Words are given in the order the bytes travel on the bus: the first data
// byte is the high byte of the value.
class SmbusSlave {
  public:
    virtual ~SmbusSlave() = default;
    virtual bool ReadByte(uint8_t command, uint8_t& value) = 0;
    virtual bool WriteByte(uint8_t command, uint8_t value) = 0;
    virtual bool ReadWord(uint8_t command, uint16_t& value) = 0;
    virtual bool WriteWord(uint8_t command, uint16_t value) = 0;
};

// The bus behind the simulated host controller: 128 seven-bit addresses.
class SmbusBus {
  public:
    void Attach(uint8_t address, SmbusSlave* slave) { slaves_[address & 0x7F] = slave; }
    SmbusSlave* At(uint8_t address) const { return slaves_[address & 0x7F]; }

  private:
    std::array<SmbusSlave*, 128> slaves_{};
};

}  // namespace kelvora::sim
