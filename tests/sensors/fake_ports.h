#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/port_io.h"
#include "sim/port_space.h"

namespace kelvora::test {

// Forwards every port access to the machine and records it.
class PortLog : public PortIo {
  public:
    struct Access {
        bool write;
        uint16_t port;
        uint32_t value;
        bool operator==(const Access&) const = default;
    };
    explicit PortLog(PortIo& inner) : inner_(inner) {}
    uint8_t In8(uint16_t port) override {
        const uint8_t v = inner_.In8(port);
        log.push_back({false, port, v});
        return v;
    }
    void Out8(uint16_t port, uint8_t value) override {
        log.push_back({true, port, value});
        inner_.Out8(port, value);
    }
    uint32_t In32(uint16_t port) override {
        const uint32_t v = inner_.In32(port);
        log.push_back({false, port, v});
        return v;
    }
    void Out32(uint16_t port, uint32_t value) override {
        log.push_back({true, port, value});
        inner_.Out32(port, value);
    }
    int WritesOf(uint16_t port, uint32_t value) const {
        int n = 0;
        for (const Access& a : log)
            n += a.write && a.port == port && a.value == value;
        return n;
    }
    std::vector<Access> log;

  private:
    PortIo& inner_;
};

// A Super-I/O configuration port pair. Registers below 0x30 are global; the others
// belong to the logical device selected in register 0x07. With `key` set, the part
// answers only between the key byte 0x55 and the exit byte 0xAA on the index port.
class FakeSuperIo : public sim::PortDevice {
  public:
    FakeSuperIo(sim::PortSpace& ports, uint16_t port, bool key) : port_(port), key_(key) {
        ports.Claim(port, static_cast<uint16_t>(port + 1), this);
    }
    uint8_t In8(uint16_t port) override {
        if (port == port_)
            return index_;
        if (key_ && !open_)
            return 0xFF;
        return index_ < 0x30 ? global[index_] : devices[global[0x07]][index_];
    }
    void Out8(uint16_t port, uint8_t value) override {
        if (port == port_) {
            if (key_ && value == 0x55)
                open_ = true;
            if (key_ && value == 0xAA)
                open_ = false;
            index_ = value;
            return;
        }
        if (key_ && !open_)
            return;
        if (index_ < 0x30) {
            global[index_] = value;
        } else {
            devices[global[0x07]][index_] = value;
        }
    }
    // Places a logical device's block, switched on (bit 0 of 0x30) unless told not.
    void SetBase(uint8_t device, uint16_t base, bool active = true) {
        devices[device][0x30] = active ? 0x01 : 0x00;
        devices[device][0x60] = static_cast<uint8_t>(base >> 8);
        devices[device][0x61] = static_cast<uint8_t>(base);
    }
    bool Open() const { return open_; }

    std::array<uint8_t, 0x30> global{};
    std::map<uint8_t, std::array<uint8_t, 256>> devices;

  private:
    uint16_t port_;
    bool key_;
    bool open_ = false;
    uint8_t index_ = 0;
};

}  // namespace kelvora::test
