/*
 * Checks how chip register reads and writes turn into port or SMBus traffic. The method and base
 * in chipAccess choose the route, so the tests set them by hand instead of running detection, then
 * compare either the exact port log or the fake chip's registers.
 */
#include "sensors/chip_access.h"

#include <gtest/gtest.h>

#include <vector>

#include "sensors/fake_ports.h"
#include "sensors/fake_slaves.h"
#include "smbus/host_discovery.h"
#include "support/fake_chip_ports.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

using Access = test::PortLog::Access;
constexpr const char* kBareBoard = R"({"name": "bare"})";

// Puts a recording layer between the system and the simulated ports. The log is built from the
// machine's ports, so it has to be declared after the system.
struct Logged {
    test::SimSystem s{kBareBoard};
    test::PortLog log{s.machine->ports};
    Logged() { s->platform.ports = &log; }
};

TEST(ChipAccess, EachMethodTouchesOnlyItsPorts) {
    struct Case {
        int32_t method;
        int32_t base;
        std::vector<Access> readOf22;   // ChipRead(0x22)
        std::vector<Access> writeOf40;  // ChipWrite(0x40, 1)
    };
    // Method 1 goes through an index port at base + 5 and a data port at base + 6, here 0x295 and
    // 0x296. Method 3 maps registers straight onto ports: 0x6000 + 0x22 is 0x6022. Methods 0 and 4
    // must touch no port, and a read then gives 0, not the 0xFF of an unanswered port.
    const Case cases[] = {
        {1,
         0x290,
         {{true, 0x295, 0x22}, {false, 0x296, 0xFF}},
         {{true, 0x295, 0x40}, {true, 0x296, 1}}},
        {3, 0x6000, {{false, 0x6022, 0xFF}}, {{true, 0x6040, 1}}},
        {0, 0x290, {}, {}},
        {4, 0x290, {}, {}},
    };
    for (const Case& c : cases) {
        Logged t;
        t.s->chipAccess.method = c.method;
        t.s->chipAccess.base = c.base;
        const uint8_t v = ChipRead(*t.s, 0x22);
        EXPECT_EQ(t.log.log, c.readOf22) << "method " << c.method;
        EXPECT_EQ(v, c.readOf22.empty() ? 0 : 0xFF) << "method " << c.method;
        // Drops the read's entries so that the next comparison sees the write alone.
        t.log.log.clear();
        ChipWrite(*t.s, 0x40, 1);
        EXPECT_EQ(t.log.log, c.writeOf40) << "method " << c.method;
    }
}

TEST(ChipAccess, IsaReadOfVendorRegisterUsesIndexThenData) {
    Logged t;
    test::FakeChipPorts chip(t.s.machine->ports, 0x290);
    chip.regs[0x4F] = 0xA3;
    t.s->chipAccess.method = 1;
    t.s->chipAccess.base = 0x290;
    EXPECT_EQ(ChipRead(*t.s, 0x4F), 0xA3);
    EXPECT_EQ(t.log.log, (std::vector<Access>{{true, 0x295, 0x4F}, {false, 0x296, 0xA3}}));
}

TEST(ChipAccess, SmbusReadGivesTheByteOrZeroWhenItFails) {
    test::SimSystem s(test::HostBoard());
    test::ScriptedSlave chip;
    chip.Set({{0x40, 0x77}, {0x41, 0x66}});
    chip.failByte[0x40] = true;
    s.machine->smbus.Attach(0x2D, &chip);
    // Host discovery comes before the first SMBus access, which needs a host controller to go
    // through.
    DiscoverSmbusHost(*s);
    s->chipAccess.method = 2;
    s->chipAccess.base = 0x2D;
    EXPECT_EQ(ChipRead(*s, 0x41), 0x66);
    EXPECT_EQ(ChipRead(*s, 0x40), 0);
    ChipWrite(*s, 0x41, 0x12);
    EXPECT_EQ(chip.bytes[0x41], 0x12);
    s->chipAccess.base = 0x2C;  // nobody there
    EXPECT_EQ(ChipRead(*s, 0x41), 0);
}

TEST(ChipAccess, WideReadTakesLowThenHighAndLeavesSelectClear) {
    // Bit 7 of register 0x4E may already be set when the read starts. From 0x85 the result must
    // still be 0x5CA3, and the register must end as 0x05: bit 7 cleared, the low bits kept.
    for (const uint8_t start : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0x85}}) {
        test::SimSystem s(kBareBoard);
        test::FakeChipPorts chip(s.machine->ports, 0x290);
        chip.winbond = 0x5CA3;
        chip.regs[0x4E] = start;
        s->chipAccess.method = 1;
        s->chipAccess.base = 0x290;
        EXPECT_EQ(ChipReadWide(*s, 0x4F), 0x5CA3) << int{start};
        EXPECT_EQ(chip.regs[0x4E], start & 0x7F) << int{start};
    }
}

TEST(ChipAccess, SuperIoConfigurationPair) {
    Logged t;
    SetSuperIoPort(*t.s, 0x2E);
    EXPECT_EQ(t.s->chipAccess.superIoPort, 0x2E);
    EXPECT_EQ(SioRead(*t.s, 0x20), 0xFF);  // nothing answers at 0x2F
    SioWrite(*t.s, 0x07, 0x0A);
    EXPECT_EQ(
        t.log.log,
        (std::vector<Access>{
            {true, 0x2E, 0x20}, {false, 0x2F, 0xFF}, {true, 0x2E, 0x07}, {true, 0x2F, 0x0A}}));
}

}  // namespace
}  // namespace kelvora
