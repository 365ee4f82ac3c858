/*
 * Drives the simulated SMBus host controllers with raw port reads and writes and checks the status
 * and data bytes they answer. Boards are built from JSON text, and a table of ports and status
 * values lets the same steps run on the piix4, ali and amd register layouts. No clock is advanced
 * here: status reads alone carry a transaction from busy to finished, so their number and order
 * matter.
 */
#include "sim/smbus_host_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/board_file.h"
#include "sim/board_reader.h"
#include "support/typed_lists.h"

namespace kelvora::sim {
namespace {

struct PortWrite {
    uint16_t port;
    uint8_t value;
};

// A byte read of command 0x05 started by hand on each register set, as the
// controllers' data sheets describe it.
struct HostCase {
    const char* type;
    uint16_t commandPort;
    uint16_t addressPort;
    std::vector<PortWrite> go;  // protocol and start
    uint16_t status;
    uint16_t data0;
    // Busy and idle are whole status bytes, compared exactly rather than as masks; done and noAck
    // are bits that appear on top of idle.
    uint8_t busy;
    uint8_t idle;
    uint8_t done;
    uint8_t noAck;
};

// The ports are absolute and fit only the base 0x5000 that HostBoard puts in its JSON. The amd
// registers lie 0xE0 above that base, so its status is at 0x50E0.
const HostCase kCases[] = {
    {.type = "piix4",
     .commandPort = 0x5003,
     .addressPort = 0x5004,
     .go = {{0x5002, 0x48}},
     .status = 0x5000,
     .data0 = 0x5005,
     .busy = 0x01,
     .idle = 0x00,
     .done = 0x02,
     .noAck = 0x04},
    {.type = "ali",
     .commandPort = 0x5007,
     .addressPort = 0x5003,
     .go = {{0x5001, 0x20}, {0x5002, 0x00}},
     .status = 0x5000,
     .data0 = 0x5004,
     .busy = 0x08,
     .idle = 0x04,
     .done = 0x10,
     .noAck = 0x40},  // the M7101's collision bit also reports an address nobody acknowledged
    {.type = "amd",
     .commandPort = 0x50E8,
     .addressPort = 0x50E4,
     .go = {{0x50E3, 0}, {0x50E2, 0x0A}},
     .status = 0x50E0,
     .data0 = 0x50E6,
     .busy = 0x08,
     .idle = 0x00,
     .done = 0x10,
     .noAck = 0x04},
};

// The board's one slave is at 0x48 and holds 0x5A in register 0x05, so a transfer to 0x49 finds
// nobody to acknowledge it.
std::unique_ptr<Machine> HostBoard(const char* type, const char* fault) {
    return LoadBoardText(std::string(R"({"smbus_host": {"type": ")") + type +
                             R"(", "base": "0x5000", "fault": ")" + fault + R"("},
                             "smbus": [{"address": "0x48", "registers": {"0x05": "0x5A"}}]})",
                         "host test");
}

void Start(Machine& m, const HostCase& c, uint8_t address) {
    m.ports.Out8(c.commandPort, 0x05);
    // The address goes in bits 7 to 1 and bit 0 asks for a read: 0x48 becomes 0x91.
    m.ports.Out8(c.addressPort, static_cast<uint8_t>(address << 1 | 1));
    // These writes come last because they start the transaction, which uses the command and
    // address already set.
    for (PortWrite w : c.go)
        m.ports.Out8(w.port, w.value);
}

TEST(SmbusHostModel, BusyThenIdleWithDoneOrErrorClearedByWriteBack) {
    for (const HostCase& c : kCases) {
        SCOPED_TRACE(c.type);
        auto m = HostBoard(c.type, "none");
        EXPECT_EQ(m->ports.In8(c.status), c.idle);
        // Both addresses run on the same machine, so the second pass also shows that a finished
        // transaction leaves the host ready for another.
        for (uint8_t address : test::Bytes{0x48, 0x49}) {
            const uint8_t result = address == 0x48 ? c.done : c.noAck;
            Start(*m, c, address);
            for (int i = 0; i < SmbusHostModel::kBusyReads; ++i) {
                EXPECT_EQ(m->ports.In8(c.status), c.busy);
            }
            const uint8_t status = m->ports.In8(c.status);
            // For ali this is 0x04 | 0x10 = 0x14 after the read at 0x48, and 0x44 after the one at
            // 0x49.
            EXPECT_EQ(status, c.idle | result);
            if (address == 0x48) {
                EXPECT_EQ(m->ports.In8(c.data0), 0x5A);
            }
            m->ports.Out8(c.status, status);
            EXPECT_EQ(m->ports.In8(c.status), c.idle);
        }
    }
}

// The ICH's status bit 6 is a semaphore between the drivers that share the host: a
// status read returns it and takes it, a 1 written to it gives it back.
TEST(SmbusHostModel, IchInUseBitIsTakenByAReadAndGivenBackByWritingOne) {
    auto m = HostBoard("ich", "none");
    // InUse looks at the semaphore from outside the ports, since a status read would itself take
    // it.
    auto* host = dynamic_cast<SmbusHostModel*>(m->ports.DeviceAt(0x5000));
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->InUse());
    EXPECT_EQ(m->ports.In8(0x5000), 0x00);  // free: this read takes it
    EXPECT_TRUE(host->InUse());
    EXPECT_EQ(m->ports.In8(0x5000), 0x40);
    EXPECT_EQ(m->ports.In8(0x5000), 0x40);
    m->ports.Out8(0x5000, 0x02);  // another bit written: the semaphore stays taken
    EXPECT_EQ(m->ports.In8(0x5000), 0x40);
    m->ports.Out8(0x5000, 0x40);
    EXPECT_FALSE(host->InUse());
    EXPECT_EQ(m->ports.In8(0x5000), 0x00);
    // The PIIX4 has no such bit.
    auto piix4 = HostBoard("piix4", "none");
    // One read proves nothing, as a free semaphore also reads 0; the second read would show 0x40
    // if the first had taken it.
    EXPECT_EQ(piix4->ports.In8(0x5000), 0x00);
    EXPECT_EQ(piix4->ports.In8(0x5000), 0x00);
}

TEST(SmbusHostModel, InjectedFaults) {
    for (const HostCase& c : kCases) {
        SCOPED_TRACE(c.type);
        auto stuck = HostBoard(c.type, "stuck_error");
        const uint8_t s = stuck->ports.In8(c.status);
        // The error is there before any transaction has been started, and must outlast the
        // write-back that clears it on a healthy host.
        EXPECT_EQ(s, c.idle | c.noAck);
        stuck->ports.Out8(c.status, s);
        EXPECT_EQ(stuck->ports.In8(c.status), c.idle | c.noAck);

        auto neverBusy = HostBoard(c.type, "never_busy");
        Start(*neverBusy, c, 0x48);
        EXPECT_EQ(neverBusy->ports.In8(c.status), c.idle | c.done);

        auto neverIdle = HostBoard(c.type, "never_idle");
        Start(*neverIdle, c, 0x48);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(neverIdle->ports.In8(c.status), c.busy);
    }
}

TEST(SmbusHostModel, MalformedBoardEntriesAreNamed) {
    // Each entry breaks one rule. For amd, 0xFF20 is aligned, but adding 0xE0 gives 0x10000, one
    // past the last port.
    const struct {
        const char* host;
        const char* message;
    } cases[] = {
        {R"({"type": "sis", "base": "0x5000"})",
         "type: type must be \"piix4\", \"ich\", \"ali\" or \"amd\""},
        {R"({"type": "piix4", "base": "0x5008"})", "base: the base must be a multiple of 0x10"},
        {R"({"type": "amd", "base": "0xFF20"})",
         "base: the host's registers would run past port 0xFFFF"},
        {R"({"type": "piix4", "base": "0x0CF0"})",
         "base: the host's registers overlap ports already in use"},
        {R"({"type": "ali", "base": "0x5000", "fault": "sometimes"})",
         "fault: fault must be \"none\", \"never_idle\", \"never_busy\" or "
         "\"stuck_error\""},
    };
    for (const auto& c : cases) {
        try {
            LoadBoardText(std::string(R"({"smbus_host": )") + c.host + "}", "host test");
            // Reached only when loading did not throw; the failure is not fatal, so the remaining
            // entries are still tried.
            ADD_FAILURE() << c.host << " was accepted";
        } catch (const BoardError& e) {
            // The file, the place in it and the fault.
            EXPECT_THAT(e.what(), ::testing::StartsWith("host test: "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string("smbus_host/") + c.message));
        }
    }
}

}  // namespace
}  // namespace kelvora::sim
