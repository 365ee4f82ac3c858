#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/smbus_bus.h"
#include "support/sim_system.h"

namespace kelvora::test {

// An SMBus slave whose every command is set by the test: byte and word values,
// commands that are not acknowledged, bytes that ignore writes, reads that step
// through a sequence, and a Winbond vendor word behind bit 7 of register 0x4E.
class ScriptedSlave : public sim::SmbusSlave {
  public:
    bool ReadByte(uint8_t command, uint8_t& value) override {
        if (failByte[command])
            return false;
        ++byteReads[command];
        if (auto it = sequence.find(command); it != sequence.end() && !it->second.empty()) {
            value = it->second[(byteReads[command] - 1) % it->second.size()];
        } else if (winbond && command == 0x4F) {
            value = (bytes[0x4E] & 0x80) ? uint8_t(*winbond >> 8) : uint8_t(*winbond);
        } else {
            value = bytes[command];
        }
        return true;
    }
    bool WriteByte(uint8_t command, uint8_t value) override {
        if (failWrite[command])
            return false;
        byteWrites.push_back({command, value});
        if (!readOnly[command])
            bytes[command] = value;
        return true;
    }
    bool ReadWord(uint8_t command, uint16_t& value) override {
        if (failWord[command])
            return false;
        value = words[command];
        return true;
    }
    bool WriteWord(uint8_t command, uint16_t value) override {
        words[command] = value;
        return true;
    }
    void Set(const std::map<uint8_t, uint8_t>& values) {
        for (const auto& [c, v] : values)
            bytes[c] = v;
    }

    std::array<uint8_t, 256> bytes{};
    std::array<uint16_t, 256> words{};
    std::bitset<256> failByte, failWord, failWrite, readOnly;
    std::map<uint8_t, std::vector<uint8_t>> sequence;
    std::optional<uint16_t> winbond;
    std::array<int, 256> byteReads{};
    std::vector<std::pair<uint8_t, uint8_t>> byteWrites;
};

// The demo board's Intel 82371EB SMBus function with its host at 0x5000, and room
// for more PCI functions.
inline std::string HostBoard(const std::string& morePci = "") {
    return std::string(R"({"name": "host", "pci": [
        {"slot": "00:07.0", "id": "8086:7110", "revision": "0x02"},
        {"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
         "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}})") +
           morePci + R"(],
        "smbus_host": {"type": "piix4", "base": "0x5000"}})";
}

}  // namespace kelvora::test
