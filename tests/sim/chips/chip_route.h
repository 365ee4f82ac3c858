#pragma once
// Test support: reaching a simulated monitor chip the way the detection does (the ISA
// index/data pair or SMBus byte transactions), and the chain of identification tests
// the detection runs on what it reaches. Used to show that each model is found as the
// part it imitates.
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/board_devices.h"
#include "sim/board_reader.h"
#include "sim/machine.h"

namespace kelvora::test {

class ChipRoute {
  public:
    virtual ~ChipRoute() = default;
    virtual uint8_t Read(uint8_t reg) = 0;
    virtual void Write(uint8_t reg, uint8_t value) = 0;
    virtual bool OverSmbus() const = 0;

    // The Winbond vendor word: low byte with bit 7 of 0x4E clear, high byte with it set.
    uint16_t ReadWide(uint8_t reg) {
        Write(0x4E, Read(0x4E) & 0x7F);
        const uint8_t low = Read(reg);
        Write(0x4E, Read(0x4E) | 0x80);
        const uint8_t high = Read(reg);
        Write(0x4E, Read(0x4E) & 0x7F);
        return static_cast<uint16_t>(high << 8 | low);
    }
};

class IsaRoute : public ChipRoute {
  public:
    IsaRoute(sim::Machine& m, uint16_t base) : m_(m), base_(base) {}
    uint8_t Read(uint8_t reg) override {
        m_.ports.Out8(base_ + 5, reg);
        return m_.ports.In8(base_ + 6);
    }
    void Write(uint8_t reg, uint8_t value) override {
        m_.ports.Out8(base_ + 5, reg);
        m_.ports.Out8(base_ + 6, value);
    }
    bool OverSmbus() const override { return false; }
    // The detection's test for an empty bus: base + 0, 4, 5 and 6 all 0xFF.
    bool Empty() {
        for (uint16_t off : {0, 4, 5, 6}) {
            if (m_.ports.In8(base_ + off) != 0xFF)
                return false;
        }
        return true;
    }

  private:
    sim::Machine& m_;
    uint16_t base_;
};

class SmbusRoute : public ChipRoute {
  public:
    SmbusRoute(sim::Machine& m, uint8_t address) : m_(m), address_(address) {}
    uint8_t Read(uint8_t reg) override {
        uint8_t v = 0;
        sim::SmbusSlave* s = m_.smbus.At(address_);
        return s != nullptr && s->ReadByte(reg, v) ? v : 0;  // a failed read counts as 0
    }
    void Write(uint8_t reg, uint8_t value) override {
        if (sim::SmbusSlave* s = m_.smbus.At(address_))
            s->WriteByte(reg, value);
    }
    bool OverSmbus() const override { return true; }
    bool Answers() {
        uint8_t v = 0;
        sim::SmbusSlave* s = m_.smbus.At(address_);
        return s != nullptr && s->ReadByte(0x00, v);
    }
    uint8_t Address() const { return address_; }

  private:
    sim::Machine& m_;
    uint8_t address_;
};

// The LM78-kind identification: Winbond vendor word and chip ID, the 0x90 and 0xAC IDs
// at 0x58, then the ID bits of 0x49.
inline int IdentifyLm78Kind(ChipRoute& r) {
    r.Write(0x4E, 0x00);
    if (r.ReadWide(0x4F) == 0x5CA3) {
        if (r.Read(0x58) == 0x31)
            return 0x32;  // the second AS99127F
        switch (r.Read(0x58) & 0xF0) {
            case 0x10:
                return 0x30;
            case 0x20:
                return 0x33;
            case 0x30:
                return 0x34;
            case 0x40:
                return 0x35;
            case 0x60:
                return 0x36;
            default:
                return 0;
        }
    }
    const uint8_t id = r.Read(0x58);
    if (id == 0x90)
        return r.Read(0x0A) != 0 ? 0xA1 : 0xA0;
    if (id == 0xAC)
        return 0x18;
    switch (r.Read(0x49) & 0xC0) {
        case 0x00:
            return r.OverSmbus() && r.Read(0x3F) == 0x01 ? 0xB0 : 0x10;
        case 0x40:
            return 0x11;
        case 0xC0:
            return 0x12;
        default:
            return r.OverSmbus() ? 0x40 : 0;
    }
}

// The tests the SMBus scan makes at one address, in their order.
inline int IdentifyOnSmbus(SmbusRoute& r, bool viaBridge = false) {
    if (!r.Answers())
        return 0;
    if (r.Read(0x48) == r.Address()) {
        if (const int id = IdentifyLm78Kind(r))
            return id;
    }
    const uint16_t w = r.ReadWide(0x4F);
    if (w == 0x12C3 && r.Read(0x58) == 0x31)
        return 0x31;
    if (w == 0x5CA3 && r.Read(0x58) == 0x31)
        return 0x32;
    if (r.Read(0x4C) == 0xA3 && r.Read(0x4D) == 0x5C && r.Read(0x4E) == 0x50)
        return 0x37;
    const uint8_t company = r.Read(0x3E);
    const uint8_t rev = r.Read(0x3F) & 0xF0;
    if (rev >= 0xC0)
        return 0xD0;
    if (rev == 0x10 || company == 0x02)
        return 0x50;
    if (rev == 0x20)
        return 0x58;
    r.Write(0x00, 0x01);
    const uint8_t r0 = r.Read(0x00);
    if (r0 == 0x80)
        return 0x80;
    if (r0 == 0x20)
        return 0x88;
    if (r0 == 0x25)
        return 0x90;
    if ((r0 & 0x80) != 0)
        return 0;
    if (r.Read(0x22) == r.Read(0x02) && r.Read(0x23) == r.Read(0x03))
        return 0;
    const uint8_t r5 = r.Read(0x05);
    if (r5 == r.Read(0x45) && r5 == r.Read(0x85) && r5 == r.Read(0xC5))
        return viaBridge ? 0x70 : 0x20;
    return 0;
}

// A test name from an entry's index and "chip".
inline std::string EntryCaseName(size_t index, const char* entryJson) {
    std::string name = std::to_string(index) + "_" +
                       nlohmann::json::parse(entryJson).value("chip", std::string("generic"));
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

// Places one board-file entry ("isa" when it has a "base", else "smbus") in `m`.
inline void Place(sim::Machine& m, const std::string& entryJson) {
    const nlohmann::json j = nlohmann::json::parse(entryJson);
    const bool isa = j.contains("base");
    const sim::BoardNode node(j, "test board", isa ? "/isa/0" : "/smbus/0");
    if (isa) {
        sim::AddIsaDevice(m, node);
    } else {
        sim::AddSmbusDevice(m, node);
    }
}

}  // namespace kelvora::test
