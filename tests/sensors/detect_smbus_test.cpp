// Detection on the SMBus route: the scan of 0x28..0x2F with its chain of tests.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sensors/detect.h"
#include "sensors/fake_slaves.h"
#include "sensors/profile.h"
#include "smbus/host_discovery.h"
#include "support/sim_system.h"
#include "ui/sensor_info_text.h"

namespace kelvora {
namespace {

struct SmbusCase {
    const char* what;
    uint8_t address;
    std::map<uint8_t, uint8_t> regs;
    std::optional<uint16_t> winbond = {};
    bool chipIdInRegister0 = false;  // register 0x00 ignores writes
    std::vector<uint8_t> reads4C = {};
    const char* morePci = "";
    int32_t chipId = 0;
    const char* name = "None";
};

// Bit 0 of 0x74 clear: the VIA monitor window is off, but the bridge is there.
constexpr const char* kViaOff = R"(, {"slot": "00:07.4", "id": "1106:3057",
    "config": {"0x70": "0x0000E401", "0x74": "0x00000000"}})";

const std::map<uint8_t, uint8_t> kLm80Regs = {{0x02, 0x10}, {0x22, 0x20}, {0x05, 0x33},
                                              {0x45, 0x33}, {0x85, 0x33}, {0xC5, 0x33}};

TEST(DetectSmbus, EveryCodeOnTheScan) {
    const SmbusCase cases[] = {
        {"LM78", 0x2D, {{0x48, 0x2D}, {0x49, 0x00}}, {}, false, {}, "", 0x10, "LM78"},
        {"LM78-J", 0x2E, {{0x48, 0x2E}, {0x49, 0x40}}, {}, false, {}, "", 0x11, "LM78-J"},
        {"LM79", 0x29, {{0x48, 0x29}, {0x49, 0xC0}}, {}, false, {}, "", 0x12, "LM79"},
        {"MTP008", 0x2C, {{0x48, 0x2C}, {0x58, 0xAC}}, {}, false, {}, "", 0x18, "MTP008"},
        {"W83781D", 0x2D, {{0x48, 0x2D}, {0x58, 0x10}}, 0x5CA3, false, {}, "", 0x30, "W83781D"},
        {"W83627HF", 0x2D, {{0x48, 0x2D}, {0x58, 0x21}}, 0x5CA3, false, {}, "", 0x33, "W83627HF"},
        {"W83782D", 0x2A, {{0x48, 0x2A}, {0x58, 0x30}}, 0x5CA3, false, {}, "", 0x34, "W83782D"},
        {"W83783S", 0x2D, {{0x48, 0x2D}, {0x58, 0x40}}, 0x5CA3, false, {}, "", 0x35, "W83783S"},
        {"W83697HF", 0x2F, {{0x48, 0x2F}, {0x58, 0x60}}, 0x5CA3, false, {}, "", 0x36, "W83697HF"},
        {"AS99127F, Asus vendor", 0x2D, {{0x58, 0x31}}, 0x12C3, false, {}, "", 0x31, "AS99127F"},
        {"AS99127F, Winbond vendor", 0x2D, {{0x58, 0x31}}, 0x5CA3, false, {}, "", 0x32, "AS99127F"},
        // The second AS99127F keeps its address in 0x48 and reaches the LM78-kind
        // identification, where its chip ID 0x31 must not read as a W83782D.
        {"AS99127F revision 2, address in 0x48",
         0x2D,
         {{0x48, 0x2D}, {0x58, 0x31}},
         0x5CA3,
         false,
         {},
         "",
         0x32,
         "AS99127F"},
        // The W83L784R's vendor word: low byte 0xA3 in 0x4C, high byte 0x5C in 0x4D.
        {"W83L784R",
         0x2D,
         {{0x4C, 0xA3}, {0x4D, 0x5C}, {0x4E, 0x50}},
         {},
         false,
         {},
         "",
         0x37,
         "W83L784R"},
        {"W83L784R vendor low byte only",
         0x2D,
         {{0x4C, 0xA3}, {0x4E, 0x50}},
         {},
         false,
         {},
         "",
         0,
         "None"},
        // 0x4C read twice, as a vendor word given a byte at a time, is not the part.
        {"vendor bytes in sequence at 0x4C",
         0x2D,
         {{0x4E, 0x50}},
         {},
         false,
         {0xA3, 0x5C},
         "",
         0,
         "None"},
        {"LM81", 0x2C, {{0x48, 0x2C}, {0x49, 0x80}, {0x3E, 0x01}}, {}, false, {}, "", 0x40, "LM81"},
        {"ADM9240",
         0x2D,
         {{0x48, 0x2D}, {0x49, 0x80}, {0x3E, 0x23}},
         {},
         false,
         {},
         "",
         0x40,
         "ADM9240"},
        {"DS1780",
         0x2D,
         {{0x48, 0x2D}, {0x49, 0x80}, {0x3E, 0xDA}},
         {},
         false,
         {},
         "",
         0x40,
         "DS1780"},
        {"Heceta 2",
         0x2D,
         {{0x48, 0x2D}, {0x49, 0x80}, {0x3E, 0x4D}},
         {},
         false,
         {},
         "",
         0x40,
         "Heceta 2"},
        {"LM87 by company", 0x2E, {{0x3E, 0x02}, {0x3F, 0x30}}, {}, false, {}, "", 0x50, "LM87"},
        {"ADM1024 by revision",
         0x2C,
         {{0x3E, 0x41}, {0x3F, 0x12}},
         {},
         false,
         {},
         "",
         0x50,
         "ADM1024"},
        {"Heceta 3", 0x2C, {{0x3E, 0x4D}, {0x3F, 0x10}}, {}, false, {}, "", 0x50, "Heceta 3"},
        {"ADM1025", 0x2E, {{0x3E, 0x41}, {0x3F, 0x20}}, {}, false, {}, "", 0x58, "ADM1025"},
        {"Heceta 4", 0x2E, {{0x3E, 0x4D}, {0x3F, 0x21}}, {}, false, {}, "", 0x58, "Heceta 4"},
        {"GL518SM", 0x2C, {{0x00, 0x80}}, {}, true, {}, "", 0x80, "GL518SM"},
        {"GL520SM", 0x2C, {{0x00, 0x20}}, {}, true, {}, "", 0x88, "GL520SM"},
        {"GL525SM", 0x2D, {{0x00, 0x25}}, {}, true, {}, "", 0x90, "GL525SM"},
        {"unknown with bit 7 of register 0",
         0x2D,
         {{0x00, 0x81}, {0x02, 0x10}, {0x22, 0x20}},
         {},
         true,
         {},
         "",
         0,
         "None"},
        {"LM80", 0x28, kLm80Regs, {}, false, {}, "", 0x20, "LM80"},
        {"VT82C686A on the SMBus", 0x2F, kLm80Regs, {}, false, {}, kViaOff, 0x70, "VT82C686A"},
        {"repeats every 0x20",
         0x2D,
         {{0x05, 0x33}, {0x45, 0x33}, {0x85, 0x33}, {0xC5, 0x33}},
         {},
         false,
         {},
         "",
         0,
         "None"},
        {"no 0x40 repeat",
         0x2D,
         {{0x02, 0x10}, {0x22, 0x20}, {0x05, 0x33}, {0x45, 0x34}},
         {},
         false,
         {},
         "",
         0,
         "None"},
        {"SiS950", 0x2D, {{0x48, 0x2D}, {0x58, 0x90}}, {}, false, {}, "", 0xA0, "SiS950"},
        {"IT8712F",
         0x2D,
         {{0x48, 0x2D}, {0x58, 0x90}, {0x0A, 0x01}},
         {},
         false,
         {},
         "",
         0xA1,
         "IT8712F"},
        {"ALi M5897",
         0x2B,
         {{0x48, 0x2B}, {0x49, 0x00}, {0x3F, 0x01}},
         {},
         false,
         {},
         "",
         0xB0,
         "ALi M5897"},
        {"ADM1022", 0x2E, {{0x3E, 0x41}, {0x3F, 0xC3}}, {}, false, {}, "", 0xD0, "ADM1022"},
        {"THMC50", 0x2E, {{0x3E, 0x49}, {0x3F, 0xC1}}, {}, false, {}, "", 0xD0, "THMC50"},
        {"FMS2701", 0x2E, {{0x3E, 0xFC}, {0x3F, 0xC0}}, {}, false, {}, "", 0xD0, "FMS2701"},
        {"VTMon", 0x2E, {{0x3E, 0x00}, {0x3F, 0xE0}}, {}, false, {}, "", 0xD0, "VTMon"},
        {"ADM1028", 0x2E, {{0x3E, 0x41}, {0x3F, 0xD2}}, {}, false, {}, "", 0xD8, "ADM1028"},
        {"Winbond with unknown chip ID",
         0x2D,
         {{0x48, 0x2D}, {0x58, 0x50}},
         0x5CA3,
         false,
         {},
         "",
         0,
         "None"},
    };
    for (const SmbusCase& c : cases) {
        test::SimSystem s(test::HostBoard(c.morePci));
        test::ScriptedSlave chip;
        chip.Set(c.regs);
        chip.winbond = c.winbond;
        chip.readOnly[0x00] = c.chipIdInRegister0;
        if (!c.reads4C.empty())
            chip.sequence[0x4C] = c.reads4C;
        s.machine->smbus.Attach(c.address, &chip);
        DiscoverSmbusHost(*s);
        ASSERT_EQ(s->smbusHost.present, 1) << c.what;
        SetUpChip(*s);
        EXPECT_EQ(s->chip.ChipId, c.chipId) << c.what;
        EXPECT_EQ(ChipName(*s), c.name) << c.what;
        EXPECT_EQ(s->chipAccess.isaMutex, nullptr) << c.what;
        if (c.chipId == 0)
            continue;
        EXPECT_EQ(s->chipAccess.method, 2) << c.what;
        EXPECT_EQ(s->chipAccess.base, c.address) << c.what;
        EXPECT_STREQ(AccessKindName(*s), "SMBus address") << c.what;
    }
}

TEST(DetectSmbus, ScannedAddressLeavesItsRevisionBehind) {
    test::SimSystem s(test::HostBoard());
    test::ScriptedSlave skipped;  // reaches the revision test, then the alias test skips it
    skipped.Set({{0x3F, 0x3A}});
    test::ScriptedSlave lm78;
    lm78.Set({{0x48, 0x2D}, {0x49, 0x00}});
    s.machine->smbus.Attach(0x28, &skipped);
    s.machine->smbus.Attach(0x2D, &lm78);
    DiscoverSmbusHost(*s);
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0x10);
    EXPECT_EQ(s->chip.ChipRevision, 0x30);
    EXPECT_EQ(SensorInfoText(*s), "LM78 rev 30h SMBus address 2Dh\n");
}

TEST(DetectSmbus, AnAddressThatFailsIsLeftAtOnce) {
    test::SimSystem s(test::HostBoard());
    test::ScriptedSlave silent;
    silent.failByte[0x00] = true;
    silent.Set({{0x48, 0x28}, {0x49, 0x00}});
    s.machine->smbus.Attach(0x28, &silent);
    DiscoverSmbusHost(*s);
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0);
    EXPECT_EQ(s->chip.ChipRevision, -1);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(silent.byteReads[c], 0) << c;
    EXPECT_TRUE(silent.byteWrites.empty());
}

TEST(DetectSmbus, SerialBusSelectGivesNoChipOverIsaButOneOverSmbus) {
    test::SimSystem s(test::HostBoard());
    test::ScriptedSlave chip;
    chip.Set({{0x48, 0x2D}, {0x49, 0x80}, {0x3E, 0x23}, {0x3F, 0x04}});
    s.machine->smbus.Attach(0x2D, &chip);
    DiscoverSmbusHost(*s);
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0x40);
    EXPECT_EQ(s->chip.ChipCompanyId, 0x23);
    EXPECT_EQ(s->chip.ChipRevision, 4);
    EXPECT_EQ(SensorInfoText(*s), "ADM9240 rev 4h SMBus address 2Dh\n");
    // The start of monitoring went to the chip.
    EXPECT_EQ(chip.bytes[0x40], 0x01);
}

TEST(DetectSmbus, NoHostNoScanAndNoPc87366) {
    test::SimSystem s(R"({"name": "no host"})");
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0);
    EXPECT_EQ(s->chipAccess.method, 0);
    EXPECT_EQ(SensorInfoText(*s), "None");
}

}  // namespace
}  // namespace kelvora
