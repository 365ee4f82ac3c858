#include "smbus/host_discovery.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/port_io.h"

#include "sim/board_file.h"
#include "sim/builtin_boards.h"
#include "sim/smbus_host_model.h"
#include "smbus/recording_mutex.h"
#include "smbus/transactions.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

std::string SmbusBoard(const std::string& name) {
    return std::string(KELVORA_TEST_DIR) + "/boards/smbus/" + name + ".json";
}

// A configuration dword as the chipset holds it after discovery.
struct RegisterAfter {
    const char* slot;
    uint8_t reg;
    uint32_t value;
};

struct DiscoveryCase {
    const char* board;
    int32_t code;
    const char* name;
    int32_t family;
    uint16_t base;
    int32_t present;
    std::vector<RegisterAfter> after;
};

// Every row of the search, with disabled hosts, hidden functions and lock bits.
const std::vector<DiscoveryCase>& Cases() {
    static const std::vector<DiscoveryCase> cases = {
        {"piix4_82371ab", 0x10, "Intel 82371AB", 0x10, 0x5000, 1, {}},
        {"piix4_82371eb", 0x11, "Intel 82371EB", 0x10, 0x5000, 1, {}},
        {"piix4_82371ab_host_disabled", 0x10, "Intel 82371AB", 0, 0xFFF8, 0, {}},
        {"piix4_82371eb_io_disabled", 0x11, "Intel 82371EB", 0, 0xFFF8, 0, {}},
        {"piix4_82371eb_base_zero", 0x11, "Intel 82371EB", 0x10, 0x0000, 0, {}},
        // Only the low four bits of the revision tell the 82371EB.
        {"piix4_revision_11", 0x10, "Intel 82371AB", 0x10, 0x5000, 1, {}},
        {"ich_82801aa", 0x20, "Intel 82801AA", 0x20, 0xEF00, 1, {}},
        {"ich_82801ab", 0x28, "Intel 82801AB", 0x20, 0xEF00, 1, {}},
        {"ich_82801ba", 0x29, "Intel 82801BA", 0x20, 0xEF00, 1, {}},
        {"ich_82801bam", 0x2A, "Intel 82801BAM", 0x20, 0xEF00, 1, {}},
        // Bits 19 and 24 set: the function is shown for the probe and hidden again.
        {"ich_82801ba_unhidden",
         0x29,
         "Intel 82801BA",
         0x20,
         0xEF00,
         1,
         {{"00:1f.0", 0xF0, 0x01080000}}},
        {"ich_82801ba_stays_hidden",
         0x29,
         "Intel 82801BA",
         0x20,
         0xFFF8,
         0,
         {{"00:1f.0", 0xF0, 0x00080000}}},
        {"ich_82801ba_no_smbus_function",
         0x29,
         "Intel 82801BA",
         0x20,
         0xFFF8,
         0,
         {{"00:1f.0", 0xF0, 0x01080000}}},
        {"ich_82801ab_host_disabled", 0x28, "Intel 82801AB", 0, 0xFFF8, 0, {}},
        // A stop after the function was shown hides it again.
        {"ich_82801ba_unhidden_io_disabled",
         0x29,
         "Intel 82801BA",
         0,
         0xFFF8,
         0,
         {{"00:1f.0", 0xF0, 0x01080000}}},
        // A base of 0 is found but not usable, and the function is hidden again.
        {"ich_82801ba_unhidden_base_zero",
         0x29,
         "Intel 82801BA",
         0x20,
         0x0000,
         0,
         {{"00:1f.0", 0xF0, 0x01080000}}},
        {"slc90e66", 0x30, "SMSC SLC90E66", 0x30, 0x5000, 1, {}},
        {"slc90e66_io_disabled", 0x30, "SMSC SLC90E66", 0, 0xFFF8, 0, {}},
        {"osb4", 0x40, "Reliance OSB4", 0x40, 0x0580, 1, {}},
        {"osb4_host_disabled", 0x40, "Reliance OSB4", 0, 0xFFF8, 0, {}},
        {"via_vt82c596a", 0x50, "VIA VT82C596A", 0x50, 0x6000, 1, {}},
        {"via_vt82c596a_host_disabled", 0x50, "VIA VT82C596A", 0, 0xFFF8, 0, {}},
        {"via_vt82c596a_base_zero", 0x50, "VIA VT82C596A", 0x50, 0x0000, 0, {}},
        {"via_3050_rev20", 0x54, "VIA VT82C596B", 0x50, 0x5000, 1, {}},
        {"via_vt82c596b", 0x54, "VIA VT82C596B", 0x50, 0x5000, 1, {}},
        {"via_vt82c686a", 0x55, "VIA VT82C686A", 0x50, 0x5000, 1, {}},
        {"via_vt82c686b", 0x56, "VIA VT82C686B", 0x50, 0x5000, 1, {}},
        {"via_vt8233", 0x58, "VIA VT8233", 0x50, 0xE800, 1, {}},
        {"via_vt8233_host_disabled", 0x58, "VIA VT8233", 0, 0xFFF8, 0, {}},
        {"via_vt8233_base_zero", 0x58, "VIA VT8233", 0x50, 0x0000, 0, {}},
        {"amd_755", 0x70, "AMD-755", 0x70, 0x5000, 1, {}},
        {"amd_756", 0x71, "AMD-756", 0x70, 0x5000, 1, {}},
        {"amd_766", 0x72, "AMD-766", 0x70, 0x5000, 1, {}},
        {"amd_756_host_disabled", 0x71, "AMD-756", 0, 0xFFF8, 0, {}},
        {"amd_756_base_zero", 0x71, "AMD-756", 0x70, 0x0000, 0, {}},
        {"ali_m1533", 0x60, "ALi M1533", 0x60, 0xE800, 1, {}},
        {"ali_m1543c_b1", 0x62, "ALi M1543C B1", 0x60, 0xE800, 1, {}},
        {"ali_pmu_hidden", 0x61, "ALi M1543C", 0x60, 0xE800, 1, {{"00:07.0", 0x5C, 0x04000000}}},
        {"ali_pmu_hidden_b1",
         0x62,
         "ALi M1543C B1",
         0x60,
         0xE800,
         1,
         {{"00:07.0", 0x5C, 0x04000000}}},
        // Discovery stops when the PMU does not appear: its hiding bit is set again.
        {"ali_pmu_missing", 0x61, "ALi M1543C", 0, 0xFFF8, 0, {{"00:07.0", 0x5C, 0x04000000}}},
        // The I/O enable is switched on only to see whether it can be, and off again.
        {"ali_command_writable", 0x60, "ALi M1533", 0, 0xFFF8, 0, {{"00:11.0", 0x04, 0}}},
        {"ali_m1535",
         0x68,
         "ALi M1535",
         0x60,
         0x8000,
         1,
         {{"00:11.0", 0x04, 0}, {"00:11.0", 0x80, 0x00000004}}},
        {"ali_m1535_host_disabled", 0x68, "ALi M1535", 0, 0xFFF8, 0, {}},
        // The M1535 path leaves a PMU it had to show visible.
        {"ali_m1535_pmu_hidden", 0x68, "ALi M1535", 0x60, 0x8000, 1, {{"00:07.0", 0x5C, 0}}},
        // A stop hides again the PMU it had to show.
        {"ali_pmu_hidden_host_disabled",
         0x61,
         "ALi M1543C",
         0,
         0xFFF8,
         0,
         {{"00:07.0", 0x5C, 0x04000000}}},
        {"ali_m1535_pmu_hidden_host_disabled",
         0x68,
         "ALi M1535",
         0,
         0xFFF8,
         0,
         {{"00:07.0", 0x5C, 0x04000000}, {"00:11.0", 0x04, 0}}},
        {"ali_base_bridge_locked",
         0x60,
         "ALi M1533",
         0x60,
         0xE800,
         1,
         {{"00:07.0", 0x74, 0x80000000}}},
        {"ali_base_pmu_locked",
         0x61,
         "ALi M1543C",
         0x60,
         0xE800,
         1,
         {{"00:11.0", 0x58, 0x04000000}}},
        // The base came through the PMU's lock: the PMU's bit is set again, the
        // bridge's is not.
        {"ali_base_locked_twice",
         0x61,
         "ALi M1543C",
         0x60,
         0xE800,
         1,
         {{"00:07.0", 0x74, 0}, {"00:11.0", 0x58, 0x04000000}}},
        {"ali_host_disabled", 0x60, "ALi M1533", 0, 0xFFF8, 0, {}},
        {"ali_no_base", 0x61, "ALi M1543C", 0x60, 0x0000, 0, {}},
        {"piix4_and_via", 0x11, "Intel 82371EB", 0x10, 0x5000, 1, {}},
        {"no_south_bridge", 0, "None", 0, 0xFFF8, 0, {}},
    };
    return cases;
}

TEST(DiscoverSmbusHost, FindsEachSouthBridgeOfTheSearch) {
    for (const DiscoveryCase& c : Cases()) {
        SCOPED_TRACE(c.board);
        test::SimSystem s(SmbusBoard(c.board));
        test::RecordingMutexFactory mutexes;
        s->platform.mutexes = &mutexes;

        DiscoverSmbusHost(*s);

        const SmbusHost& h = s->smbusHost;
        EXPECT_EQ(h.code, c.code);
        EXPECT_STREQ(SmbusHostName(h.code), c.name);
        EXPECT_EQ(h.family, c.family);
        EXPECT_EQ(h.base, c.base);
        EXPECT_EQ(h.present, c.present);
        // The shared lock exists exactly when the host is usable.
        EXPECT_EQ(h.mutex != nullptr, c.present == 1);
        const std::vector<std::string> created =
            c.present == 1 ? std::vector<std::string>{"Access_SMBUS.HTP.Method"}
                           : std::vector<std::string>{};
        EXPECT_EQ(mutexes.log.created, created);
        EXPECT_EQ(mutexes.log.waits, 0);
        for (const RegisterAfter& r : c.after) {
            sim::PciSlot slot;
            ASSERT_TRUE(sim::ParsePciSlot(r.slot, slot));
            const sim::PciFunction* f = s.machine->pci.Find(slot);
            ASSERT_NE(f, nullptr) << r.slot;
            EXPECT_EQ(f->Dword(r.reg), r.value) << r.slot << " register " << int{r.reg};
        }
    }
}

// Records every configuration write as "bus:dev.fn REG VALUE", decoded from the
// address port, so a test sees which dwords discovery changed and in what order.
class ConfigWriteLog : public PortIo {
  public:
    explicit ConfigWriteLog(PortIo& inner) : inner_(inner) {}
    uint8_t In8(uint16_t port) override { return inner_.In8(port); }
    void Out8(uint16_t port, uint8_t value) override { inner_.Out8(port, value); }
    uint32_t In32(uint16_t port) override { return inner_.In32(port); }
    void Out32(uint16_t port, uint32_t value) override {
        if (port == 0xCF8)
            address_ = value;
        if (port == 0xCFC && (address_ & 0x80000000u) != 0) {
            char text[40];
            std::snprintf(text, sizeof text, "%02x:%02x.%x %02X %08X", (address_ >> 16) & 0xFF,
                          (address_ >> 11) & 0x1F, (address_ >> 8) & 7, address_ & 0xFC, value);
            writes.push_back(text);
        }
        inner_.Out32(port, value);
    }
    std::vector<std::string> writes;

  private:
    PortIo& inner_;
    uint32_t address_ = 0;
};

// A bit is written only where it has to change, and what was changed to reach a
// register is changed back right after that register was read.
TEST(DiscoverSmbusHost, WritesOnlyWhatItMustInOrder) {
    const struct {
        const char* board;
        std::vector<std::string> writes;
    } cases[] = {
        {"piix4_82371eb", {}},
        {"ich_82801ba_stays_hidden", {}},
        {"ich_82801ba_unhidden", {"00:1f.0 F0 01000000", "00:1f.0 F0 01080000"}},
        {"ali_m1533", {}},
        {"ali_command_writable", {"00:11.0 04 00000001", "00:11.0 04 00000000"}},
        {"ali_m1535", {"00:11.0 04 00000001", "00:11.0 80 00000000", "00:11.0 80 00000004"}},
        {"ali_base_pmu_locked", {"00:11.0 58 00000000", "00:11.0 58 04000000"}},
        {"ali_base_locked_twice",
         {"00:07.0 74 00000000", "00:11.0 58 00000000", "00:11.0 58 04000000"}},
        {"ali_pmu_missing", {"00:07.0 5C 00000000", "00:07.0 5C 04000000"}},
        {"ich_82801ba_unhidden_io_disabled", {"00:1f.0 F0 01000000", "00:1f.0 F0 01080000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        test::SimSystem s(SmbusBoard(c.board));
        ConfigWriteLog log(*s->platform.ports);
        s->platform.ports = &log;
        DiscoverSmbusHost(*s);
        EXPECT_EQ(log.writes, c.writes);
    }
    // The shipped ALi board: hidden PMU and a locked base, both undone in reverse order.
    test::SimSystem s("ali_m1543c");
    ConfigWriteLog log(*s->platform.ports);
    s->platform.ports = &log;
    DiscoverSmbusHost(*s);
    EXPECT_EQ(log.writes, (std::vector<std::string>{"00:07.0 5C 00000000", "00:07.0 74 00000000",
                                                    "00:07.0 74 80000000", "00:07.0 5C 04000000"}));
}

// Boards shipped with the program: a present host must have a controller behind its
// base, or every transaction on it would run into the idle-wait bound.
TEST(DiscoverSmbusHost, BuiltinBoardsHaveTheirHostAtTheBaseFound) {
    const struct {
        const char* board;
        int32_t code;
        uint16_t base;
    } known[] = {
        {"demo", 0x11, 0x5000},
        {"ich2", 0x29, 0xEF00},
        {"ali_m1543c", 0x61, 0xE800},
        {"amd756", 0x71, 0x5000},
    };
    for (const auto& k : known) {
        test::SimSystem s(k.board);
        DiscoverSmbusHost(*s);
        EXPECT_EQ(s->smbusHost.code, k.code) << k.board;
        EXPECT_EQ(s->smbusHost.base, k.base) << k.board;
    }
    for (const sim::BuiltinBoard& b : sim::BuiltinBoards()) {
        test::SimSystem s(std::string(b.name));
        DiscoverSmbusHost(*s);
        if (!s->smbusHost.present)
            continue;
        const uint16_t window = s->smbusHost.family == 0x70 ? 0xE0 : 0x00;
        sim::PortDevice* d =
            s.machine->ports.DeviceAt(static_cast<uint16_t>(s->smbusHost.base + window));
        EXPECT_NE(dynamic_cast<sim::SmbusHostModel*>(d), nullptr) << b.name;
    }
}

// A host found with a base of 0 is never driven: its "registers" would be the DMA
// controller's ports.
TEST(DiscoverSmbusHost, AHostAtBaseZeroIsNeverDriven) {
    test::SimSystem s(SmbusBoard("piix4_82371eb_base_zero"));
    DiscoverSmbusHost(*s);
    ASSERT_EQ(s->smbusHost.code, 0x11);
    s.machine->ports.ResetCounters();
    uint8_t byte = 0x11;
    EXPECT_EQ(SmbusTransferByte(*s, 0x2D, kSmbusRead, 0x00, byte), 0);
    EXPECT_EQ(byte, 0x11);
    EXPECT_EQ(s.machine->ports.Counters().reads + s.machine->ports.Counters().writes, 0u);
}

TEST(SmbusHostName, UnknownCodesAreNone) {
    for (int32_t code : {0, 0x12, 0x5F, 0x69, 0x73, -1})
        EXPECT_STREQ(SmbusHostName(code), "None");
}

}  // namespace
}  // namespace kelvora
