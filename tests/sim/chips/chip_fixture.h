#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "sim/board_devices.h"
#include "sim/board_file.h"
#include "sim/board_reader.h"
#include "sim/chips/chip_model.h"
#include "sim/machine.h"

namespace kelvora::test {

// A machine with the given SMBus entries placed on its bus directly (no host
// controller model involved): `entries` is the JSON text of a board's "smbus" array.
inline std::unique_ptr<sim::Machine> SmbusMachine(const std::string& entries) {
    auto m = std::make_unique<sim::Machine>();
    const nlohmann::json j = nlohmann::json::parse(entries);
    sim::BoardNode(j, "test board", "/smbus").ForEachElement([&](const sim::BoardNode& n) {
        sim::AddSmbusDevice(*m, n);
    });
    return m;
}

// The board error a board text raises, or "" when it loads.
inline std::string BoardErrorOf(const std::string& text) {
    try {
        sim::LoadBoardText(text, "test board");
    } catch (const sim::BoardError& e) {
        return e.what();
    }
    return "";
}

inline std::string SmbusErrorOf(const std::string& entries) {
    try {
        SmbusMachine(entries);
    } catch (const sim::BoardError& e) {
        return e.what();
    }
    return "";
}

inline sim::ChipModel& ChipNamed(sim::Machine& m, const std::string& id) {
    auto* chip = dynamic_cast<sim::ChipModel*>(m.Named(id));
    if (chip == nullptr)
        throw std::runtime_error("no chip with id " + id);
    return *chip;
}

inline uint8_t ReadByteAt(sim::Machine& m, uint8_t address, uint8_t command) {
    uint8_t v = 0;
    EXPECT_TRUE(m.smbus.At(address)->ReadByte(command, v));
    return v;
}

inline uint16_t ReadWordAt(sim::Machine& m, uint8_t address, uint8_t command) {
    uint16_t v = 0;
    EXPECT_TRUE(m.smbus.At(address)->ReadWord(command, v));
    return v;
}

}  // namespace kelvora::test
