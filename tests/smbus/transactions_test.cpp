#include "smbus/transactions.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/generic_slave.h"
#include "sim/smbus_host_model.h"
#include "smbus/host_discovery.h"
#include "smbus/recording_mutex.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// A south bridge of each register set, the host model at the base it reports, and a
// generic slave at 0x48.
struct HostKind {
    const char* type;
    const char* pci;
    uint16_t base;
    uint16_t addressPort;  // where the host keeps the address byte
    uint16_t data0Port;
    uint16_t data1Port;
};

const HostKind kKinds[] = {
    {"piix4",
     R"({"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
         "config": {"0x04": "0x01", "0x90": "0x5001", "0xD0": "0x00010000"}})",
     0x5000, 0x5004, 0x5005, 0x5006},
    {"ich",
     R"({"slot": "00:1f.0", "id": "8086:2440", "revision": "0x02"},
        {"slot": "00:1f.3", "id": "8086:2443", "revision": "0x02",
         "config": {"0x04": "0x01", "0x20": "0x5001", "0x40": "0x01"}})",
     0x5000, 0x5004, 0x5005, 0x5006},
    {"ali",
     R"({"slot": "00:07.0", "id": "10B9:1533", "revision": "0xB4"},
        {"slot": "00:11.0", "id": "10B9:7101",
         "config": {"0x04": "0x01", "0x14": "0xE801", "0xE0": "0x01"}})",
     0xE800, 0xE803, 0xE804, 0xE805},
    {"amd",
     R"({"slot": "00:07.3", "id": "1022:740B", "config": {"0x40": "0x8000", "0x58": "0x5001"}})",
     0x5000, 0x50E4, 0x50E6, 0x50E7},
};

std::string Board(const HostKind& k, const std::string& fault) {
    return std::string(R"({"name": "transactions", "pci": [)") + k.pci +
           R"(], "smbus_host": {"id": "host", "type": ")" + k.type + R"(", "base": )" +
           std::to_string(k.base) + R"(, "fault": ")" + fault + R"("},
           "smbus": [{"address": "0x48", "id": "slave",
                      "registers": {"0x05": "0x5A"}, "words": {"0x00": "0x1980"}}]})";
}

struct Operation {
    const char* name;
    bool word;
    int direction;
    uint8_t command;
    uint16_t value;  // written, or expected when read
};

const Operation kOperations[] = {
    {"byte read", false, kSmbusRead, 0x05, 0x5A},
    {"byte write", false, kSmbusWrite, 0x06, 0xA7},
    {"word read", true, kSmbusRead, 0x00, 0x1980},
    {"word write", true, kSmbusWrite, 0x03, 0x4B00},
};

struct FaultCase {
    const char* fault;
    bool succeedsWhenAcked;
};

const FaultCase kFaults[] = {
    {"none", true},
    // Never seen busy: the start wait runs out, the idle wait and the judgement follow.
    {"never_busy", true},
    {"never_idle", false},
    {"stuck_error", false},
};

constexpr uint16_t kUntouched = 0xEEEE;

int Run(System& s, const Operation& op, unsigned address, uint16_t& data) {
    if (op.word)
        return SmbusTransferWord(s, address, op.direction, op.command, data);
    uint8_t byte = static_cast<uint8_t>(data);
    const int result = SmbusTransferByte(s, address, op.direction, op.command, byte);
    data = static_cast<uint16_t>((data & 0xFF00) | byte);
    return result;
}

void CheckOne(const HostKind& kind, const FaultCase& fault, unsigned address, const Operation& op) {
    test::SimSystem s(Board(kind, fault.fault));
    test::RecordingMutexFactory mutexes;
    s->platform.mutexes = &mutexes;
    DiscoverSmbusHost(*s);
    ASSERT_TRUE(s->smbusHost.present);
    auto& slave = dynamic_cast<sim::GenericSlave&>(*s.machine->Named("slave"));
    auto& host = dynamic_cast<sim::SmbusHostModel&>(*s.machine->Named("host"));
    const bool read = op.direction == kSmbusRead;
    const int expected = fault.succeedsWhenAcked && (address & 0x7F) == 0x48 ? 1 : 0;

    // Twice: the second transaction must find the host ready again after the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        uint16_t data = read ? kUntouched : op.value;
        EXPECT_EQ(Run(*s, op, address, data), expected);
        // The ICH's in-use semaphore is given back on every path, so that the
        // firmware and other drivers find the host free.
        EXPECT_FALSE(host.InUse());
        if (read) {
            const uint16_t want = expected == 1 ? op.value : kUntouched;
            EXPECT_EQ(data, op.word ? want : (kUntouched & 0xFF00) | (want & 0xFF));
        }
    }
    // The address byte is the 7-bit address shifted up, with the direction in bit 0.
    EXPECT_EQ(s.machine->ports.In8(kind.addressPort), ((address & 0x7F) << 1) | (read ? 1 : 0));
    if (expected == 1 && op.word) {
        // The word's high byte is the first on the bus, in data register 0.
        EXPECT_EQ(s.machine->ports.In8(kind.data0Port), op.value >> 8);
        EXPECT_EQ(s.machine->ports.In8(kind.data1Port), op.value & 0xFF);
    }
    if (expected == 1 && !read) {
        EXPECT_EQ(op.word ? slave.words[op.command] : slave.bytes[op.command], op.value);
    }
    if (std::string(fault.fault) == "never_idle") {
        // The second transaction never got past the wait for an idle host.
        EXPECT_EQ(host.Transactions(), 1u);
    }
    EXPECT_EQ(mutexes.log.waits, 2);
    EXPECT_EQ(mutexes.log.releases, 2);
    EXPECT_EQ(mutexes.log.held, 0);
}

TEST(SmbusTransfer, ByteAndWordOnEveryRegisterSetWithEachFault) {
    for (const HostKind& kind : kKinds) {
        for (const FaultCase& fault : kFaults) {
            // 0xC8: only the low seven bits of an address count.
            for (unsigned address : {0x48u, 0x49u, 0xC8u}) {
                for (const Operation& op : kOperations) {
                    SCOPED_TRACE(std::string(kind.type) + ", fault " + fault.fault + ", " +
                                 op.name + " at " + std::to_string(address));
                    CheckOne(kind, fault, address, op);
                }
            }
        }
    }
}

TEST(SmbusTransfer, NothingHappensWithoutAPresentHost) {
    test::SimSystem s(std::string(R"({"name": "no host"})"));
    s.machine->ports.ResetCounters();
    uint8_t byte = 0x11;
    uint16_t word = 0x2222;
    EXPECT_EQ(SmbusTransferByte(*s, 0x48, kSmbusRead, 0, byte), 0);
    EXPECT_EQ(SmbusTransferWord(*s, 0x48, kSmbusRead, 0, word), 0);
    EXPECT_EQ(byte, 0x11);
    EXPECT_EQ(word, 0x2222);
    EXPECT_EQ(s.machine->ports.Counters().reads + s.machine->ports.Counters().writes, 0u);
}

}  // namespace
}  // namespace kelvora
