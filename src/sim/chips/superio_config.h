#pragma once
#include <array>
#include <cstdint>

namespace kelvora::sim {

// The configuration registers of a Super-I/O part: the global registers 0x00-0x2F
// and, per logical device (selected by register 0x07), the registers 0x30-0xFF.
// A logical device's I/O base is 0x60 (high byte) and 0x61; it decodes while bit 0
// of 0x30 (activate) is set.
class SuperIoConfig {
  public:
    static constexpr unsigned kDevices = 16;

    uint8_t Device() const { return global_[0x07]; }
    uint8_t Read(uint8_t reg) const {
        if (reg < 0x30)
            return global_[reg];
        if (Device() >= kDevices)
            return 0xFF;
        return devices_[Device()][reg - 0x30];
    }
    // Stores the value; read-only registers are the caller's business.
    void Write(uint8_t reg, uint8_t value) {
        if (reg < 0x30) {
            global_[reg] = value;
        } else if (Device() < kDevices) {
            devices_[Device()][reg - 0x30] = value;
        }
    }
    void SetGlobal(uint8_t reg, uint8_t value) {
        if (reg < 0x30)
            global_[reg] = value;
    }
    uint16_t Base(uint8_t device) const {
        const auto& d = devices_[device % kDevices];
        return static_cast<uint16_t>(d[0x60 - 0x30] << 8 | d[0x61 - 0x30]);
    }
    bool Active(uint8_t device) const { return (devices_[device % kDevices][0] & 1) != 0; }
    void Configure(uint8_t device, uint16_t base, bool active) {
        auto& d = devices_[device % kDevices];
        d[0x60 - 0x30] = static_cast<uint8_t>(base >> 8);
        d[0x61 - 0x30] = static_cast<uint8_t>(base);
        d[0] = active ? (d[0] | 1) : (d[0] & 0xFE);
    }

  private:
    std::array<uint8_t, 0x30> global_{};
    std::array<std::array<uint8_t, 0xD0>, kDevices> devices_{};
};

}  // namespace kelvora::sim
