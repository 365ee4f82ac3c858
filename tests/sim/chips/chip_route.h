#pragma once
// Test support: reaching a simulated monitor chip the way the detection does (the ISA
// index/data pair or SMBus byte transactions), and the program's own detection run on
// a board made of one entry. Used to show that each model is found as the part it
// imitates.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/start_up.h"
#include "sim/board_devices.h"
#include "sim/board_reader.h"
#include "sim/machine.h"
#include "support/sim_system.h"
#include "support/test_names.h"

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
        for (const int off : {0, 4, 5, 6}) {
            if (m_.ports.In8(static_cast<uint16_t>(base_ + off)) != 0xFF)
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

// What the program's own start-up makes of one board-file entry placed on a board of
// its own: an "isa" entry at 0x290, an "smbus" entry behind the demo board's PIIX4
// host. The start-up sequence runs through the chip set-up (detection and profile);
// the result is the chip code and the identity the set-up read.
struct DetectedPart {
    int32_t chipId = 0;
    int32_t companyId = 0;
    int32_t method = 0;
};

// The board text of one entry on a board of its own.
inline std::string OnePartBoard(const std::string& entryJson) {
    const nlohmann::json entry = nlohmann::json::parse(entryJson);
    nlohmann::json board = {{"name", "one part"}};
    if (entry.contains("base")) {
        board["isa"] = nlohmann::json::array({entry});
    } else {
        board["pci"] = nlohmann::json::parse(R"([{"slot": "00:07.3", "id": "8086:7113",
            "revision": "0x02",
            "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}])");
        board["smbus_host"] = {{"type", "piix4"}, {"base", "0x5000"}};
        board["smbus"] = nlohmann::json::array({entry});
    }
    return board.dump();
}

inline DetectedPart DetectEntry(const std::string& entryJson) {
    SimSystem s(OnePartBoard(entryJson));
    StartUpThrough(*s, StartUpStep::Chip);
    return {s->chip.ChipId, s->chip.ChipCompanyId, s->chipAccess.method};
}

// A test name from an entry's index and "chip".
inline std::string EntryCaseName(size_t index, const char* entryJson) {
    return TestName(std::to_string(index) + "_" +
                    nlohmann::json::parse(entryJson).value("chip", std::string("generic")));
}

// The name generator of a suite of board-file entries: EntryCaseName of each.
struct EntryName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return EntryCaseName(info.index, info.param.entry);
    }
};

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
