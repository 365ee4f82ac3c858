#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/named_mutex.h"
#include "platform/platform.h"
#include "platform/port_io.h"
#include "system.h"

namespace kelvora::test {

// A port space holding one monitor chip of the LM78 kind behind the index/data pair
// at isaBase + 5 / + 6 (0x60-0x7F mirror 0x20-0x3F and advance the index after a
// data read; 0x50-0x5F are banked by the low three bits of 0x4E), plain byte ports,
// and channel windows (a select port and a data port, as the PC87366 blocks have).
class FakeChipPorts : public PortIo {
  public:
    struct Window {
        uint16_t select = 0;
        uint16_t data = 0;
        std::array<uint8_t, 16> channel{};
        uint8_t selected = 0;
    };

    uint16_t isaBase = 0x290;
    std::array<uint8_t, 256> regs{};
    std::array<std::array<uint8_t, 16>, 8> banked{};  // banks 1..7 of 0x50-0x5F
    std::map<uint16_t, uint8_t> plain;                // other ports; the rest read 0xFF
    std::vector<Window> windows;
    int operations = 0;
    uint8_t index = 0;

    uint8_t& Reg(uint8_t r) {
        const int bank = regs[0x4E] & 7;
        if (r >= 0x50 && r <= 0x5F && bank != 0)
            return banked[bank][r - 0x50];
        return regs[r];
    }

    uint8_t In8(uint16_t port) override {
        ++operations;
        if (port == isaBase + 5)
            return index;
        if (port == isaBase + 6) {
            if (index >= 0x60 && index <= 0x7F)
                return Reg(static_cast<uint8_t>(index++ - 0x40));
            return Reg(index);
        }
        for (Window& w : windows) {
            if (port == w.data)
                return w.channel[w.selected & 15];
        }
        auto it = plain.find(port);
        return it == plain.end() ? 0xFF : it->second;
    }
    void Out8(uint16_t port, uint8_t value) override {
        ++operations;
        if (port == isaBase + 5) {
            index = value;
            return;
        }
        if (port == isaBase + 6) {
            Reg(index) = value;
            return;
        }
        for (Window& w : windows) {
            if (port == w.select) {
                w.selected = value;
                return;
            }
        }
        plain[port] = value;
    }
    uint32_t In32(uint16_t) override { return 0xFFFFFFFF; }
    void Out32(uint16_t, uint32_t) override {}
};

// A lock that notes the port operation count when taken and released.
class NotingMutex : public NamedMutex {
  public:
    explicit NotingMutex(const FakeChipPorts& p) : ports_(p) {}
    bool Wait() override {
        waitedAt.push_back(ports_.operations);
        return true;
    }
    void Release() override { releasedAt.push_back(ports_.operations); }
    std::vector<int> waitedAt, releasedAt;

  private:
    const FakeChipPorts& ports_;
};

// A System on the fake ports, with the chip's identity and access filled in directly.
struct ChipBench {
    explicit ChipBench(int32_t chipId, int32_t method = 1) {
        Platform p;
        p.ports = &ports;
        sys = std::make_unique<System>(p);
        sys->chip.ChipId = chipId;
        sys->chipAccess.method = method;
        sys->chipAccess.base = 0x290;
    }
    System& operator*() { return *sys; }
    System* operator->() { return sys.get(); }

    FakeChipPorts ports;
    std::unique_ptr<System> sys;
};

}  // namespace kelvora::test
