#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/named_mutex.h"
#include "platform/port_io.h"
#include "smbus/host_discovery.h"
#include "smbus/transactions.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// Every port access of a transaction, as "in OFFSET VALUE" / "out OFFSET VALUE" with the
// offset from the host's I/O base, and the lock as "wait" / "release", in one list.
class TracingPorts : public PortIo {
  public:
    TracingPorts(PortIo& inner, uint16_t base, std::vector<std::string>& trace)
        : inner_(inner), base_(base), trace_(trace) {}
    uint8_t In8(uint16_t port) override {
        const uint8_t v = inner_.In8(port);
        Note("in", port, v);
        return v;
    }
    void Out8(uint16_t port, uint8_t value) override {
        Note("out", port, value);
        inner_.Out8(port, value);
    }
    uint32_t In32(uint16_t port) override { return inner_.In32(port); }
    void Out32(uint16_t port, uint32_t value) override { inner_.Out32(port, value); }

  private:
    void Note(const char* what, uint16_t port, uint8_t value) {
        char text[32];
        std::snprintf(text, sizeof text, "%s %02X %02X", what, port - base_, value);
        trace_.push_back(text);
    }
    PortIo& inner_;
    uint16_t base_;
    std::vector<std::string>& trace_;
};

class TracingMutex : public NamedMutex {
  public:
    explicit TracingMutex(std::vector<std::string>& trace) : trace_(trace) {}
    bool Wait() override {
        trace_.push_back("wait");
        return true;
    }
    void Release() override { trace_.push_back("release"); }

  private:
    std::vector<std::string>& trace_;
};

struct OrderCase {
    const char* board;  // a south-bridge board of tests/boards/smbus
    const char* fault;
    bool word;
    int direction;
    unsigned address;
    uint8_t command;
    uint16_t value;  // written, or expected when read
    int result;
    std::vector<std::string> trace;
};

// The simulated host shows busy for two status reads after a start, then idle with the
// done bit (or the no-acknowledge bit); a slave at 0x48 answers.
const std::vector<OrderCase>& Cases() {
    static const std::vector<OrderCase> cases = {
        {"piix4_82371eb",
         "none",
         false,
         kSmbusRead,
         0x48,
         0x05,
         0x5A,
         1,
         {"wait", "in 00 00",                  // idle
          "in 00 00", "out 00 00",             // status written back
          "out 03 05", "out 04 91",            // command, address
          "in 00 00", "out 02 48",             // clean: start byte data
          "in 00 01", "in 00 01", "in 00 02",  // busy, then idle and done
          "in 05 5A", "release"}},
        {"piix4_82371eb",
         "none",
         true,
         kSmbusWrite,
         0x48,
         0x03,
         0x4B00,
         1,
         {"wait", "in 00 00", "in 00 00", "out 00 00", "out 03 03", "out 05 4B", "out 06 00",
          "out 04 90",  // high byte first
          "in 00 00", "out 02 4C", "in 00 01", "in 00 01", "in 00 02", "release"}},
        // A device-error bit that stays set: cleared once more before the start, then
        // the transaction is refused without a start.
        {"piix4_82371eb",
         "stuck_error",
         false,
         kSmbusRead,
         0x48,
         0x05,
         0,
         0,
         {"wait", "in 00 04", "in 00 04", "out 00 04", "out 03 05", "out 04 91", "in 00 04",
          "in 00 04", "out 00 04", "in 00 04", "release"}},
        {"ali_m1533",
         "none",
         true,
         kSmbusRead,
         0x48,
         0x00,
         0x1980,
         1,
         {"wait", "in 00 04", "in 00 04", "out 00 04", "out 07 00", "out 03 91", "in 00 04",
          "out 01 30", "out 02 01",  // protocol, then any write starts
          "in 00 08", "in 00 08", "in 00 14", "in 05 80", "in 04 19",
          "release"}},  // data register 1 read first
        {"ali_m1533",
         "none",
         false,
         kSmbusWrite,
         0x49,
         0x06,
         0xA7,
         0,
         {"wait", "in 00 04", "in 00 04", "out 00 04", "out 07 06", "out 04 A7", "out 03 92",
          "in 00 04", "out 01 20", "out 02 01", "in 00 08", "in 00 08", "in 00 44",
          "release"}},  // idle with the collision bit: no device acknowledged
        {"amd_756",
         "none",
         false,
         kSmbusWrite,
         0x48,
         0x06,
         0xA7,
         1,
         {"wait", "in E0 00", "in E1 00", "out E1 00", "in E0 00",
          "out E0 00",  // high status byte first
          "out E8 06", "out E6 A7", "out E4 90", "in E0 00", "out E3 00",
          "out E2 0A",  // high control 0, then start
          "in E0 08", "in E0 08", "in E0 10", "release"}},
        {"amd_756",
         "stuck_error",
         true,
         kSmbusRead,
         0x48,
         0x00,
         0,
         0,
         {"wait", "in E0 04", "in E1 00", "out E1 00", "in E0 04", "out E0 04", "out E8 00",
          "out E4 91", "in E0 04", "in E1 00", "out E1 00", "in E0 04", "out E0 04", "in E0 04",
          "release"}},
    };
    return cases;
}

std::string WithSlave(const OrderCase& c) {
    std::ifstream in(std::string(KELVORA_TEST_DIR) + "/boards/smbus/" + c.board + ".json");
    nlohmann::json j = nlohmann::json::parse(in);
    j["smbus_host"]["fault"] = c.fault;
    j["smbus"] = nlohmann::json::parse(
        R"([{"address": "0x48", "registers": {"0x05": "0x5A"}, "words": {"0x00": "0x1980"}}])");
    return j.dump();
}

TEST(SmbusTransfer, TouchesTheHostRegistersInOrder) {
    for (const OrderCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.board) + " " + c.fault + (c.word ? " word" : " byte") +
                     (c.direction == kSmbusRead ? " read" : " write"));
        test::SimSystem s(WithSlave(c));
        DiscoverSmbusHost(*s);
        ASSERT_TRUE(s->smbusHost.present);
        std::vector<std::string> trace;
        TracingPorts ports(*s->platform.ports, s->smbusHost.base, trace);
        s->platform.ports = &ports;
        s->smbusHost.mutex = std::make_unique<TracingMutex>(trace);

        const uint16_t untouched = c.word ? 0xEEEE : 0x00EE;
        uint16_t data = c.direction == kSmbusRead ? untouched : c.value;
        int result = 0;
        if (c.word) {
            result = SmbusTransferWord(*s, c.address, c.direction, c.command, data);
        } else {
            uint8_t byte = static_cast<uint8_t>(data);
            result = SmbusTransferByte(*s, c.address, c.direction, c.command, byte);
            data = static_cast<uint16_t>((data & 0xFF00) | byte);
        }

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(trace, c.trace);
        if (c.direction == kSmbusRead) {
            EXPECT_EQ(data, c.result == 1 ? c.value : untouched);
        }
    }
}

}  // namespace
}  // namespace kelvora
