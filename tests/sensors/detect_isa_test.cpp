// Detection on the routes that need no SMBus: the SiS and VIA bridges, the ISA base,
// and the Super-I/O configuration port.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "sensors/chip_access.h"
#include "sensors/detect.h"
#include "sensors/fake_ports.h"
#include "sensors/fake_slaves.h"
#include "sensors/fan_divisors.h"
#include "sensors/profile.h"
#include "sensors/readout.h"
#include "smbus/host_discovery.h"
#include "support/fake_chip_ports.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// A board description with no PCI functions and no SMBus host, so in the tests that use it the
// chips come from the fake devices they claim and the state they set by hand.
constexpr const char* kBareBoard = R"({"name": "bare"})";

// One chip behind the ISA ports: the registers that differ from zero, and what detection must
// report. An empty winbond means the chip offers no Winbond vendor word, and chipId 0 goes with
// the name "None".
struct IsaCase {
    const char* what;
    std::map<uint8_t, uint8_t> regs;
    std::optional<uint16_t> winbond;
    int32_t chipId;
    const char* name;
};

// Runs DetectChip against a fake chip at 0x290, with no bridge and no SMBus host to compete with
// it. Vendor, chip ID and select registers alone decide the result.
TEST(DetectIsa, IdentifiesTheLm78KindAtTheIsaBase) {
    // The rows show which bits count. Register 0x49 gives 0x12 for both 0xC0 and 0xC7, so its low
    // three bits take no part. With 0x90 in 0x58, register 0x0A separates the SiS950 (0x00) from
    // the IT8712F (0x12). The Winbond IDs in 0x58 are paired with the vendor word 0x5CA3, and an
    // ID outside the known set, 0x50, gives no chip even with that vendor.
    const IsaCase cases[] = {
        {"LM78", {{0x49, 0x00}}, {}, 0x10, "LM78"},
        {"LM78-J", {{0x49, 0x40}}, {}, 0x11, "LM78-J"},
        {"LM79", {{0x49, 0xC0}}, {}, 0x12, "LM79"},
        {"LM79 low bits ignored", {{0x49, 0xC7}}, {}, 0x12, "LM79"},
        {"MTP008", {{0x58, 0xAC}}, {}, 0x18, "MTP008"},
        {"W83781D", {{0x58, 0x10}}, 0x5CA3, 0x30, "W83781D"},
        {"W83627HF", {{0x58, 0x21}}, 0x5CA3, 0x33, "W83627HF"},
        {"W83782D", {{0x58, 0x30}}, 0x5CA3, 0x34, "W83782D"},
        {"W83783S", {{0x58, 0x40}}, 0x5CA3, 0x35, "W83783S"},
        {"W83697HF", {{0x58, 0x60}}, 0x5CA3, 0x36, "W83697HF"},
        {"Winbond, unknown chip ID", {{0x58, 0x50}}, 0x5CA3, 0x00, "None"},
        {"SiS950", {{0x58, 0x90}, {0x0A, 0x00}}, {}, 0xA0, "SiS950"},
        {"IT8712F", {{0x58, 0x90}, {0x0A, 0x12}}, {}, 0xA1, "IT8712F"},
        {"serial-bus-only select over ISA", {{0x49, 0x80}}, {}, 0x00, "None"},
        // 0x3F = 0x01 makes an ALi M5897 only over the SMBus.
        {"ALi answers over ISA", {{0x49, 0x00}, {0x3F, 0x01}}, {}, 0x10, "LM78"},
    };
    for (const IsaCase& c : cases) {
        test::SimSystem s(kBareBoard);
        // The fake claims the same base that is written to chipAccess.base below; the two must
        // agree or the probe reads ports where no chip answers.
        test::FakeChipPorts chip(s.machine->ports, 0x290);
        chip.Set(c.regs);
        chip.winbond = c.winbond;
        s->chipAccess.base = 0x290;
        DetectChip(*s);
        EXPECT_EQ(s->chip.ChipId, c.chipId) << c.what;
        EXPECT_EQ(ChipName(*s), c.name) << c.what;
        // DetectChip leaves method 1 and the base in place even when it identifies nothing. The
        // change to method 0 shows only after SetUpChip, as the PC87366 test with a block off
        // expects.
        EXPECT_EQ(s->chipAccess.method, 1) << c.what;
        EXPECT_EQ(s->chipAccess.base, 0x290) << c.what;
        // The lock is made for a chip found here, and only then.
        EXPECT_EQ(s->chipAccess.isaMutex != nullptr, c.chipId != 0) << c.what;
        // Bit 7 of 0x4E chooses which half of the vendor word is read at 0x4F. Detection has to
        // leave it clear, whether or not a chip was found, so that later accesses start from a
        // known selection.
        EXPECT_EQ(chip.regs[0x4E] & 0x80, 0) << c.what;
    }
}

// The first row reads 0xFF at offsets 0, 4, 5 and 6 and still counts as empty, so the values at
// offsets 1, 2, 3 and 7 prove nothing. One differing byte at offset 0 (0xFE) or offset 4 (0x7F) is
// enough to start identification.
TEST(DetectIsa, EmptyBusSkipsIdentificationWhateverTheOtherPortsRead) {
    struct Case {
        std::array<uint8_t, 8> ports;
        // Whether identification was started, not whether it found a chip: the ports here ignore
        // writes, so no real register set stands behind them.
        bool identified;
    };
    const Case cases[] = {
        {{0xFF, 0x00, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0x00}, false},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}, true},
    };
    for (const Case& c : cases) {
        test::SimSystem s(kBareBoard);
        test::PortLog log(s.machine->ports);
        // Ports that read as given, whatever is written.
        struct Fixed : sim::PortDevice {
            std::array<uint8_t, 8> v;
            // The index stays within 0..7 because the device is claimed for exactly 0x290..0x297.
            uint8_t In8(uint16_t p) override { return v[p - 0x290]; }
            void Out8(uint16_t, uint8_t) override {}
        } fixed;
        fixed.v = c.ports;
        s.machine->ports.Claim(0x290, 0x297, &fixed);
        // The log forwards to the same port space, so the fixed ports still answer. It has to be
        // in place before DetectChip runs, or the accesses would go by unrecorded.
        s->platform.ports = &log;
        s->chipAccess.base = 0x290;
        DetectChip(*s);
        // All eight ports must be read in the empty and the occupied case alike; a probe that
        // stopped at the first telling byte would fail here.
        for (uint16_t p = 0x290; p <= 0x297; ++p) {
            EXPECT_TRUE(std::any_of(log.log.begin(), log.log.end(),
                                    [&](const auto& a) { return !a.write && a.port == p; }))
                << "port " << p << " read";
        }
        // Port 0x295 is the index port, base + 5. Writing 0x4E there selects the register that
        // switches the vendor byte, so this write marks the point where identification has begun.
        EXPECT_EQ(log.WritesOf(0x295, 0x4E) > 0, c.identified);
    }
}

// A board with one bridge, and the state expected after DetectChip. Where no monitor is accepted,
// the expected method and base are simply the starting values, 1 and 0x290.
struct PciCase {
    const char* board;
    int32_t chipId;
    int32_t method;
    int32_t base;
};

// For the SiS bridge, register 0x68 holds the window and the top bit of 0x78 enables it: 0x129F is
// cut to 0x1290, and 0x7F000000 counts as off. Revision 0x01 gives 0x60, 0xB1 gives 0x61 and 0x10
// gives nothing. For the VIA bridge, 0x70 holds the window and bit 0 of 0x74 enables it; 0xE47F is
// cut to 0xE400, so seven low bits are dropped there against four on the SiS.
TEST(DetectPci, BridgeMonitorsByRevisionAndEnableBit) {
    const PciCase cases[] = {
        {.board = R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0x01",
             "config": {"0x68": "0x0000129F", "0x78": "0x80000000"}}]})",
         .chipId = 0x60,
         .method = 1,
         .base = 0x1290},
        {.board = R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0xB1",
             "config": {"0x68": "0x00000295", "0x78": "0x80000000"}}]})",
         .chipId = 0x61,
         .method = 1,
         .base = 0x290},
        {.board = R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0x10",
             "config": {"0x68": "0x00001290", "0x78": "0x80000000"}}]})",
         .chipId = 0,
         .method = 1,
         .base = 0x290},
        {.board = R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0x01",
             "config": {"0x68": "0x00001290", "0x78": "0x7F000000"}}]})",
         .chipId = 0,
         .method = 1,
         .base = 0x290},
        {.board = R"({"pci": [{"slot": "00:07.4", "id": "1106:3057",
             "config": {"0x70": "0x0000E47F", "0x74": "0x00000001"}}]})",
         .chipId = 0x70,
         .method = 3,
         .base = 0xE400},
        {.board = R"({"pci": [{"slot": "00:07.4", "id": "1106:3057",
             "config": {"0x70": "0x0000E401", "0x74": "0x00000000"}}]})",
         .chipId = 0,
         .method = 1,
         .base = 0x290},
        // A monitor window at base 0 is passed over like a disabled one: its ports
        // would be the DMA controller's and the timer's.
        {.board = R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0x01",
             "config": {"0x68": "0x0000000F", "0x78": "0x80000000"}}]})",
         .chipId = 0,
         .method = 1,
         .base = 0x290},
        {.board = R"({"pci": [{"slot": "00:07.4", "id": "1106:3057",
             "config": {"0x70": "0x0000007F", "0x74": "0x00000001"}}]})",
         .chipId = 0,
         .method = 1,
         .base = 0x290},
    };
    for (const PciCase& c : cases) {
        test::SimSystem s(c.board);
        // Nothing answers at this base on these boards. It serves as a marker: a rejected bridge
        // must leave it unchanged, while an accepted one replaces it with its own window.
        s->chipAccess.base = 0x290;
        DetectChip(*s);
        EXPECT_EQ(s->chip.ChipId, c.chipId) << c.board;
        EXPECT_EQ(s->chipAccess.method, c.method) << c.board;
        EXPECT_EQ(s->chipAccess.base, c.base) << c.board;
        // Bridge monitors get no lock, even the SiS ones that share method 1 with chips found at
        // the ISA base. The method alone therefore does not tell whether a lock exists.
        EXPECT_EQ(s->chipAccess.isaMutex, nullptr) << c.board;
    }
}

// The probe needs three things at once: a configuration port, a present SMBus host and device ID
// 0xE9 in register 0x20. Each failing row takes away one of them and keeps the other two.
TEST(DetectSuperIo, Pc87366NeedsAConfigurationPortAndAnSmbusHost) {
    struct Case {
        int32_t port;
        int32_t present;
        uint8_t id;
        int32_t chipId;
    };
    const Case cases[] = {
        {0x2E, 1, 0xE9, 0xC0},
        {0x2E, 0, 0xE9, 0x00},  // without an SMBus host the probe is not made
        {0x00, 1, 0xE9, 0x00},
        {0x2E, 1, 0xE8, 0x00},
    };
    for (const Case& c : cases) {
        test::SimSystem s(kBareBoard);
        // The part is built without a key, so it answers at once. It sits at 0x2E even in the row
        // whose port is 0; there the system has not been told where to look.
        test::FakeSuperIo sio(s.machine->ports, 0x2E, false);
        sio.global[0x20] = c.id;
        // Logical devices 0x09, 0x0D and 0x0E hold the fan, voltage and temperature blocks. Their
        // bases differ so that a mix-up between base, voltBase and tempBase shows in the checks
        // below.
        sio.SetBase(0x09, 0x0E00);
        sio.SetBase(0x0D, 0x0E10);
        sio.SetBase(0x0E, 0x0E20);
        SetSuperIoPort(*s, c.port);
        s->smbusHost.present = c.present;  // a host with nothing at 0x28..0x2F
        s->chipAccess.base = 0x290;
        DetectChip(*s);
        EXPECT_EQ(s->chip.ChipId, c.chipId);
        if (c.chipId == 0)
            continue;
        EXPECT_EQ(s->chipAccess.method, 4);
        EXPECT_EQ(s->chipAccess.base, 0x0E00);
        EXPECT_EQ(s->chipAccess.voltBase, 0x0E10);
        EXPECT_EQ(s->chipAccess.tempBase, 0x0E20);
        EXPECT_EQ(s->chipAccess.isaMutex, nullptr);
    }
}

// A bridge monitor whose window register reads 0 is never reached through it: no
// step of the set-up and the read cycle touches the DMA controller, the interrupt
// controllers or the timer below port 0x48.
TEST(DetectPci, BridgeMonitorAtBaseZeroTouchesNoLowPort) {
    // Both bridges pass the other conditions: an accepted revision and a set enable bit. The
    // windows 0x05 and 0x01 become 0 once their low bits are dropped, so the zero base is the sole
    // reason for rejection.
    const char* boards[] = {
        R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0xB1",
             "config": {"0x68": "0x00000005", "0x78": "0x80000000"}}]})",
        R"({"pci": [{"slot": "00:07.4", "id": "1106:3057",
             "config": {"0x70": "0x00000001", "0x74": "0x00000001"}}]})",
    };
    for (const char* board : boards) {
        test::SimSystem s(board);
        test::PortLog log(s.machine->ports);
        s->platform.ports = &log;
        SetUpChip(*s);
        // The sensor type and divisor writes are called even though no chip was found, because
        // they too must do nothing harmful to the low ports in that state.
        WriteSensorTypes(*s, 1, 1, 1);
        ReadChip(*s);
        WriteFanDivisors(*s, 1, 1, 1);
        EXPECT_EQ(s->chip.ChipId, 0) << board;
        for (const test::PortLog::Access& a : log.log)
            EXPECT_GE(a.port, 0x48) << board << ": port " << a.port;
    }
}

// A PC87366 whose monitor blocks do not all decode (a logical device switched off,
// or given no base) is taken as absent, and no port of the low range is touched.
TEST(DetectSuperIo, Pc87366WithABlockOffOrAtZeroIsAbsent) {
    // One block that replaces a good one, given by its logical device number, with its base and
    // its switch. A base of 0 with active set stands for a block that is on but was never placed.
    struct Case {
        const char* what;
        uint8_t device;
        uint16_t base;
        bool active;
    };
    const Case cases[] = {
        {"fan block off", 0x09, 0x0E00, false},
        {"voltage block off", 0x0D, 0x0E10, false},
        {"temperature block at 0", 0x0E, 0x0000, true},
    };
    for (const Case& c : cases) {
        test::SimSystem s(test::HostBoard());  // an SMBus host with nothing at 0x28..0x2F
        // The host must be found first: without it the PC87366 probe is not made, and the checks
        // would pass without testing the blocks. Discovery also runs before the log is installed,
        // so its accesses are not among those checked.
        DiscoverSmbusHost(*s);
        test::FakeSuperIo sio(s.machine->ports, 0x2E, false);
        sio.global[0x20] = 0xE9;
        sio.SetBase(0x09, 0x0E00);
        sio.SetBase(0x0D, 0x0E10);
        sio.SetBase(0x0E, 0x0E20);
        // Overwrites the settings of one device after all three were set up properly, so the other
        // two blocks stay usable and the single bad one must be enough to reject the part.
        sio.SetBase(c.device, c.base, c.active);
        test::PortLog log(s.machine->ports);
        s->platform.ports = &log;
        SetSuperIoPort(*s, 0x2E);
        SetUpChip(*s);
        ReadChip(*s);
        EXPECT_EQ(s->chip.ChipId, 0) << c.what;
        EXPECT_EQ(s->chipAccess.method, 0) << c.what;
        // Below 0x48 only the configuration pair is reached: nothing goes to the DMA
        // controller, the interrupt controllers or the timer.
        for (const test::PortLog::Access& a : log.log) {
            // The index port 0x2E and data port 0x2F are exempt because reading the device ID and
            // the block settings goes through them.
            if (a.port != 0x2E && a.port != 0x2F) {
                EXPECT_GE(a.port, 0x48) << c.what << ": port " << a.port;
            }
        }
    }
}

// Each pass spoils one condition: first the block has a base of 0x0800 but is off, then it is on
// with base 0. ID 0x59 is a known one, so the zero code must come from the block. The part must
// also be closed again on this failing path.
TEST(DetectSuperIo, SmscRuntimeBlockOffOrAtZeroGivesNoFans) {
    for (const bool active : {false, true}) {
        test::SimSystem s(kBareBoard);
        test::FakeSuperIo sio(s.machine->ports, 0x2E, true);
        sio.global[0x20] = 0x59;
        sio.SetBase(0x0A, active ? 0x0000 : 0x0800, active);
        SetSuperIoPort(*s, 0x2E);
        ProbeSmscSuperIo(*s);
        EXPECT_EQ(s->chip.SuperIoCode, 0) << active;
        EXPECT_EQ(s->chipAccess.sioRuntimeBase, 0) << active;
        EXPECT_FALSE(sio.Open());
    }
}

// The exit byte is due whether the ID is known or not. The ID 0xFF matters because it is also what
// the fake returns while still locked.
TEST(DetectSuperIo, SmscProbeAlwaysLeavesTheConfigurationState) {
    struct Case {
        uint8_t deviceId;
        int32_t code;
        const char* name;
    };
    const Case cases[] = {
        {0x51, 0xE0, "LPC47B27x"}, {0x52, 0xE1, "LPC47B37x"}, {0x59, 0xE2, "LPC47M10x"},
        {0x5F, 0xE3, "LPC47M14x"}, {0x57, 0xE4, "LPC47S42x"}, {0x60, 0x00, ""},
        {0xFF, 0x00, ""},
    };
    for (const uint16_t port : {uint16_t{0x2E}, uint16_t{0x4E}}) {
        for (const Case& c : cases) {
            test::SimSystem s(kBareBoard);
            test::FakeSuperIo sio(s.machine->ports, port, true);
            sio.global[0x20] = c.deviceId;
            // The runtime block is valid even for unknown IDs, so a base of 0 in those rows shows
            // that the ID was judged and the block was not taken over on its own merit.
            sio.SetBase(0x0A, 0x0800);
            test::PortLog log(s.machine->ports);
            s->platform.ports = &log;
            SetSuperIoPort(*s, port);
            ProbeSmscSuperIo(*s);
            EXPECT_EQ(s->chip.SuperIoCode, c.code) << int{c.deviceId};
            EXPECT_EQ(SuperIoName(*s), c.name) << int{c.deviceId};
            EXPECT_EQ(s->chipAccess.sioRuntimeBase, c.code ? 0x0800 : 0) << int{c.deviceId};
            // One key byte and one exit byte, with the exit as the very last access. Anything sent
            // after it would reach a part that no longer answers.
            EXPECT_EQ(log.WritesOf(port, 0x55), 1);
            EXPECT_EQ(log.WritesOf(port, 0xAA), 1);
            EXPECT_EQ(log.log.back(), (test::PortLog::Access{true, port, 0xAA}));
            EXPECT_FALSE(sio.Open());
        }
    }
}

// SetSuperIoPort is deliberately not called, so not even the key byte may be written.
TEST(DetectSuperIo, SmscProbeWithoutPortTouchesNothing) {
    test::SimSystem s(kBareBoard);
    test::PortLog log(s.machine->ports);
    s->platform.ports = &log;
    ProbeSmscSuperIo(*s);
    EXPECT_TRUE(log.log.empty());
    EXPECT_EQ(s->chip.SuperIoCode, 0);
}

// The company ID matters just for the shared codes: 0x40 with 0x23 is the ADM9240, while 0x10
// stays LM78 with the same company. Companies not known for a family fall back to its general
// name. 0xE0 is a Super-I/O code, not a chip ID, and so has no name here.
TEST(ChipNames, CompanyIdNamesTheSmbusFamilies) {
    struct Case {
        int32_t chipId;
        int32_t company;
        const char* name;
    };
    const Case cases[] = {
        {0x40, 0x01, "LM81"},     {0x40, 0x23, "ADM9240"},  {0x40, 0xDA, "DS1780"},
        {0x40, 0x41, "Heceta 2"}, {0x40, 0x00, "Heceta 2"}, {0x50, 0x02, "LM87"},
        {0x50, 0x41, "ADM1024"},  {0x50, 0x23, "Heceta 3"}, {0x58, 0x41, "ADM1025"},
        {0x58, 0x02, "Heceta 4"}, {0xD0, 0x23, "ADM1022"},  {0xD0, 0x41, "ADM1022"},
        {0xD0, 0x49, "THMC50"},   {0xD0, 0xFC, "FMS2701"},  {0xD0, 0x01, "VTMon"},
        {0xD8, 0x41, "ADM1028"},  {0x10, 0x23, "LM78"},     {0x31, 0, "AS99127F"},
        {0x32, 0, "AS99127F"},    {0xB0, 0, "ALi M5897"},   {0x13, 0, "None"},
        {0xE0, 0, "None"},        {0x00, 0x01, "None"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ChipNameFor(c.chipId, c.company), c.name) << c.chipId << "/" << c.company;
    }
}

// Method 2 is the one that counts as SMBus. Method 0, where no chip was found, also yields "ISA
// port", so the text alone does not prove a chip is there.
TEST(ChipNames, AccessKindFollowsTheMethod) {
    test::SimSystem s(kBareBoard);
    for (int32_t m = 0; m <= 4; ++m) {
        s->chipAccess.method = m;
        EXPECT_STREQ(AccessKindName(*s), m == 2 ? "SMBus address" : "ISA port");
    }
}

}  // namespace
}  // namespace kelvora
