/*
 * Checks the PCI configuration helpers against a simulated bus. Functions are added to the machine
 * with preset dwords, the helpers reach them through the address and data ports, and the tests
 * then look at the result, the stored dwords and what is left in the address register.
 */
#include <gtest/gtest.h>

#include "hw/pci_config.h"
#include "sim/machine.h"
#include "system.h"

namespace kelvora {
namespace {

struct PciFixture : ::testing::Test {
    // Declaration order matters: p takes the address of m's ports and s is built from p, so m must
    // be constructed first and destroyed last.
    sim::Machine m;
    Platform p{&m.ports};
    System s{p};
};

TEST_F(PciFixture, ReadReturnsContainingDwordAndClearsAddressPort) {
    sim::PciFunction& f = m.pci.Add({0, 7, 3});
    f.SetDword(0x00, 0x71138086);
    f.SetDword(0xD0, 0x00AB0000);
    const uint32_t v = PciConfigRead(s, 0, 7, 3, 0xD2);
    EXPECT_EQ(v, 0x00AB0000u);
    EXPECT_EQ((v >> 16) & 0xFF, 0xABu);
    EXPECT_EQ(m.pci.AddressRegister(), 0u);
    // The enable bit gives 0x80000000, device 7 shifted by 11 adds 0x3800, function 3 shifted by 8
    // adds 0x300, and offset 0xD2 is rounded down to 0xD0.
    EXPECT_EQ(PciConfigAddress(0, 7, 3, 0xD2), 0x80003BD0u);
}

TEST_F(PciFixture, WriteRestoresAddressPortAndKeepsReadOnlyBits) {
    sim::PciFunction& f = m.pci.Add({0, 7, 3});
    f.SetDword(0x00, 0x71138086);
    f.SetDword(0x08, 0x0C058002);
    f.SetReadOnly(0x04, 0x00000001);
    m.ports.Out32(0xCF8, 0x80001234);  // the low bits read back as 0
    PciConfigWrite(s, 0, 7, 3, 0x04, 0xFFFF0000);
    EXPECT_EQ(m.pci.AddressRegister(), 0x80001234u);
    EXPECT_EQ(f.Dword(0x04), 0xFFFF0000u);
    PciConfigWrite(s, 0, 7, 3, 0x00, 0);
    PciConfigWrite(s, 0, 7, 3, 0x08, 0xFFFFFFFF);
    EXPECT_EQ(f.Dword(0x00), 0x71138086u);
    EXPECT_EQ(f.Dword(0x08), 0xFFFFFF02u);  // the revision byte is read-only
}

TEST_F(PciFixture, AbsentAndHiddenFunctionsReadAllOnes) {
    sim::PciFunction& bridge = m.pci.Add({0, 0x1F, 0});
    sim::PciFunction& smb = m.pci.Add({0, 0x1F, 3});
    smb.SetDword(0x00, 0x24438086);
    smb.SetHiddenBy({{0, 0x1F, 0}, 0xF0, 19});
    EXPECT_EQ(PciConfigRead(s, 0, 0x1F, 3, 0), 0x24438086u);
    bridge.SetDword(0xF0, 1u << 19);
    EXPECT_EQ(PciConfigRead(s, 0, 0x1F, 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PciConfigRead(s, 200, 3, 0, 0), 0xFFFFFFFFu);
}

TEST_F(PciFixture, FindSearchesOnlySixteenBusesAndTheGivenFunction) {
    // Bus 16 lies just past the searched range 0 to 15, and the next device sits at function 0
    // while function 3 is asked for. The second failed search is checked to leave bus at 99.
    m.pci.Add({16, 2, 0}).SetDword(0, 0x30571106);
    m.pci.Add({0, 9, 0}).SetDword(0, 0x71138086);
    m.pci.Add({3, 4, 0}).SetDword(0, 0x00081039);
    m.pci.Add({1, 2, 0}).SetDword(0, 0x00081039);
    unsigned bus = 99, dev = 99;
    EXPECT_EQ(PciFindDevice(s, 0x1106, 0x3057, 0, bus, dev), 0);
    EXPECT_EQ(PciFindDevice(s, 0x8086, 0x7113, 3, bus, dev), 0);
    EXPECT_EQ(bus, 99u);
    ASSERT_EQ(PciFindDevice(s, 0x1039, 0x0008, 0, bus, dev), 1);
    EXPECT_EQ(bus, 1u);
    EXPECT_EQ(dev, 2u);
}

TEST_F(PciFixture, UnclaimedPortsReadAllOnes) {
    EXPECT_EQ(m.ports.In8(0x295), 0xFF);
    EXPECT_EQ(m.ports.In32(0x5000), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace kelvora
