#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/named_mutex.h"
#include "platform/platform.h"
#include "platform/port_io.h"
#include "sim/port_space.h"
#include "system.h"

namespace kelvora::test {

// A monitor chip's 256 registers behind the ports a program reaches them by, for
// tests that set registers directly. As an ISA pair (index at base + 5, data at
// base + 6), registers 0x60-0x7F mirror 0x20-0x3F and advance the index after each
// data read, and 0x50-0x5F are banked by the low three bits of 0x4E; the pair's
// other six ports read `other`. As a window, register r is the port base + r. With
// `winbond` set, register 0x4F answers the vendor word's high byte while bit 7 of
// 0x4E is set.
//
// Used by itself it is the whole port space of a System: plain ports (the rest read
// 0xFF) and channel windows (a select port and a data port, as the PC87366 blocks
// have) answer beside the pair. Attached to a simulated machine it claims only the
// pair's eight ports or the window's 256.
class FakeChipPorts : public PortIo, public sim::PortDevice {
  public:
    enum class Kind { IsaPair, Window };
    struct Window {
        uint16_t select = 0;
        uint16_t data = 0;
        std::array<uint8_t, 16> channel{};
        uint8_t selected = 0;
    };

    FakeChipPorts() = default;
    FakeChipPorts(sim::PortSpace& ports, uint16_t base, Kind k = Kind::IsaPair)
        : isaBase(base), kind(k) {
        ports.Claim(base, static_cast<uint16_t>(base + (k == Kind::IsaPair ? 7 : 0xFF)), this);
    }

    uint16_t isaBase = 0x290;
    Kind kind = Kind::IsaPair;
    std::array<uint8_t, 256> regs{};
    std::array<std::array<uint8_t, 16>, 8> banked{};  // banks 1..7 of 0x50-0x5F
    std::array<uint8_t, 8> other{};                   // the pair's ports but index and data
    std::optional<uint16_t> winbond;
    std::map<uint16_t, uint8_t> plain;  // further ports of a port space of its own
    std::vector<Window> windows;
    int operations = 0;
    uint8_t index = 0;

    uint8_t& Reg(uint8_t r) {
        const int bank = regs[0x4E] & 7;
        if (r >= 0x50 && r <= 0x5F && bank != 0)
            return banked[bank][r - 0x50];
        return regs[r];
    }
    uint8_t Read(uint8_t r) {
        if (winbond && r == 0x4F)
            return (regs[0x4E] & 0x80) ? static_cast<uint8_t>(*winbond >> 8)
                                       : static_cast<uint8_t>(*winbond);
        return Reg(r);
    }
    void Set(const std::map<uint8_t, uint8_t>& values) {
        for (const auto& [r, v] : values)
            regs[r] = v;
    }

    uint8_t In8(uint16_t port) override {
        ++operations;
        if (kind == Kind::Window && port >= isaBase && port <= isaBase + 0xFF)
            return Read(static_cast<uint8_t>(port - isaBase));
        if (kind == Kind::IsaPair && port >= isaBase && port <= isaBase + 7)
            return InPair(port - isaBase);
        for (Window& w : windows) {
            if (port == w.data)
                return w.channel[w.selected & 15];
        }
        auto it = plain.find(port);
        return it == plain.end() ? 0xFF : it->second;
    }
    void Out8(uint16_t port, uint8_t value) override {
        ++operations;
        if (kind == Kind::Window && port >= isaBase && port <= isaBase + 0xFF) {
            regs[port - isaBase] = value;
            return;
        }
        if (kind == Kind::IsaPair && port >= isaBase && port <= isaBase + 7) {
            OutPair(port - isaBase, value);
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

  private:
    uint8_t InPair(unsigned offset) {
        if (offset == 5)
            return index;
        if (offset != 6)
            return other[offset];
        if (index >= 0x60 && index <= 0x7F)
            return Read(static_cast<uint8_t>(index++ - 0x40));
        return Read(index);
    }
    void OutPair(unsigned offset, uint8_t value) {
        if (offset == 5) {
            index = value;
        } else if (offset == 6) {
            Reg(index) = value;
        }
    }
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
