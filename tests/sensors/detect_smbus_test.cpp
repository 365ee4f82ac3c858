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

// One slave and the result expected from the scan. The defaults describe a plain slave that is not
// recognised, so a row names just what differs from that.
struct SmbusCase {
    const char* what;
    uint8_t address;
    std::map<uint8_t, uint8_t> regs;
    // Served by ScriptedSlave at command 0x4F: for 0x5CA3 it returns 0x5C while bit 7 of 0x4E is
    // set and 0xA3 while it is clear.
    std::optional<uint16_t> winbond = {};
    bool chipIdInRegister0 = false;  // register 0x00 ignores writes
    // Values for successive reads of 0x4C, repeating from the start when used up: {0xA3, 0x5C}
    // gives 0xA3, 0x5C, 0xA3 and so on.
    std::vector<uint8_t> reads4C = {};
    // Inserted as it stands after the last PCI function of HostBoard, so a non-empty text must
    // begin with a comma to keep the JSON valid.
    const char* morePci = "";
    int32_t chipId = 0;
    const char* name = "None";
};

// Bit 0 of 0x74 clear: the VIA monitor window is off, but the bridge is there.
constexpr const char* kViaOff = R"(, {"slot": "00:07.4", "id": "1106:3057",
    "config": {"0x70": "0x0000E401", "0x74": "0x00000000"}})";

// The LM80 is known by its register map repeating every 0x40 but not every 0x20. The four equal
// bytes at 0x05, 0x45, 0x85 and 0xC5 satisfy the first part, and the different bytes at 0x02 and
// 0x22 the second. Two rows further down break one condition each.
const std::map<uint8_t, uint8_t> kLm80Regs = {{0x02, 0x10}, {0x22, 0x20}, {0x05, 0x33},
                                              {0x45, 0x33}, {0x85, 0x33}, {0xC5, 0x33}};

// Sends each slave through the same path as a real start: attach it, discover the host, then
// SetUpChip. The order of tests inside the scan matters, because some parts satisfy more than one;
// the rows for the AS99127F with its address in 0x48 and for the LM80 map beside a VIA bridge
// cover such overlaps.
TEST(DetectSmbus, EveryCodeOnTheScan) {
    // Parts of the LM78 kind, with few exceptions, hold their own bus address in 0x48, so that
    // value has to match .address. Others are told apart by the revision in 0x3F: 0x12 leads to
    // 0x50, 0x20 and 0x21 to 0x58, 0xC3 and 0xE0 to 0xD0, and 0xD2 to 0xD8. The company in 0x3E
    // then selects the name, and it can also settle the code, as 0x02 does for the LM87 with
    // revision 0x30.
    const SmbusCase cases[] = {
        {.what = "LM78",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x49, 0x00}},
         .chipId = 0x10,
         .name = "LM78"},
        {.what = "LM78-J",
         .address = 0x2E,
         .regs = {{0x48, 0x2E}, {0x49, 0x40}},
         .chipId = 0x11,
         .name = "LM78-J"},
        {.what = "LM79",
         .address = 0x29,
         .regs = {{0x48, 0x29}, {0x49, 0xC0}},
         .chipId = 0x12,
         .name = "LM79"},
        {.what = "MTP008",
         .address = 0x2C,
         .regs = {{0x48, 0x2C}, {0x58, 0xAC}},
         .chipId = 0x18,
         .name = "MTP008"},
        {.what = "W83781D",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x58, 0x10}},
         .winbond = 0x5CA3,
         .chipId = 0x30,
         .name = "W83781D"},
        {.what = "W83627HF",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x58, 0x21}},
         .winbond = 0x5CA3,
         .chipId = 0x33,
         .name = "W83627HF"},
        {.what = "W83782D",
         .address = 0x2A,
         .regs = {{0x48, 0x2A}, {0x58, 0x30}},
         .winbond = 0x5CA3,
         .chipId = 0x34,
         .name = "W83782D"},
        {.what = "W83783S",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x58, 0x40}},
         .winbond = 0x5CA3,
         .chipId = 0x35,
         .name = "W83783S"},
        {.what = "W83697HF",
         .address = 0x2F,
         .regs = {{0x48, 0x2F}, {0x58, 0x60}},
         .winbond = 0x5CA3,
         .chipId = 0x36,
         .name = "W83697HF"},
        {.what = "AS99127F, Asus vendor",
         .address = 0x2D,
         .regs = {{0x58, 0x31}},
         .winbond = 0x12C3,
         .chipId = 0x31,
         .name = "AS99127F"},
        {.what = "AS99127F, Winbond vendor",
         .address = 0x2D,
         .regs = {{0x58, 0x31}},
         .winbond = 0x5CA3,
         .chipId = 0x32,
         .name = "AS99127F"},
        // The second AS99127F keeps its address in 0x48 and reaches the LM78-kind
        // identification, where its chip ID 0x31 must not read as a W83782D.
        {.what = "AS99127F revision 2, address in 0x48",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x58, 0x31}},
         .winbond = 0x5CA3,
         .chipId = 0x32,
         .name = "AS99127F"},
        // The W83L784R's vendor word: low byte 0xA3 in 0x4C, high byte 0x5C in 0x4D.
        {.what = "W83L784R",
         .address = 0x2D,
         .regs = {{0x4C, 0xA3}, {0x4D, 0x5C}, {0x4E, 0x50}},
         .chipId = 0x37,
         .name = "W83L784R"},
        {.what = "W83L784R vendor low byte only",
         .address = 0x2D,
         .regs = {{0x4C, 0xA3}, {0x4E, 0x50}},
         .chipId = 0,
         .name = "None"},
        // 0x4C read twice, as a vendor word given a byte at a time, is not the part.
        {.what = "vendor bytes in sequence at 0x4C",
         .address = 0x2D,
         .regs = {{0x4E, 0x50}},
         .reads4C = {0xA3, 0x5C},
         .chipId = 0,
         .name = "None"},
        {.what = "LM81",
         .address = 0x2C,
         .regs = {{0x48, 0x2C}, {0x49, 0x80}, {0x3E, 0x01}},
         .chipId = 0x40,
         .name = "LM81"},
        {.what = "ADM9240",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x49, 0x80}, {0x3E, 0x23}},
         .chipId = 0x40,
         .name = "ADM9240"},
        {.what = "DS1780",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x49, 0x80}, {0x3E, 0xDA}},
         .chipId = 0x40,
         .name = "DS1780"},
        {.what = "Heceta 2",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x49, 0x80}, {0x3E, 0x4D}},
         .chipId = 0x40,
         .name = "Heceta 2"},
        {.what = "LM87 by company",
         .address = 0x2E,
         .regs = {{0x3E, 0x02}, {0x3F, 0x30}},
         .chipId = 0x50,
         .name = "LM87"},
        {.what = "ADM1024 by revision",
         .address = 0x2C,
         .regs = {{0x3E, 0x41}, {0x3F, 0x12}},
         .chipId = 0x50,
         .name = "ADM1024"},
        {.what = "Heceta 3",
         .address = 0x2C,
         .regs = {{0x3E, 0x4D}, {0x3F, 0x10}},
         .chipId = 0x50,
         .name = "Heceta 3"},
        {.what = "ADM1025",
         .address = 0x2E,
         .regs = {{0x3E, 0x41}, {0x3F, 0x20}},
         .chipId = 0x58,
         .name = "ADM1025"},
        {.what = "Heceta 4",
         .address = 0x2E,
         .regs = {{0x3E, 0x4D}, {0x3F, 0x21}},
         .chipId = 0x58,
         .name = "Heceta 4"},
        {.what = "GL518SM",
         .address = 0x2C,
         .regs = {{0x00, 0x80}},
         .chipIdInRegister0 = true,
         .chipId = 0x80,
         .name = "GL518SM"},
        {.what = "GL520SM",
         .address = 0x2C,
         .regs = {{0x00, 0x20}},
         .chipIdInRegister0 = true,
         .chipId = 0x88,
         .name = "GL520SM"},
        {.what = "GL525SM",
         .address = 0x2D,
         .regs = {{0x00, 0x25}},
         .chipIdInRegister0 = true,
         .chipId = 0x90,
         .name = "GL525SM"},
        {.what = "unknown with bit 7 of register 0",
         .address = 0x2D,
         .regs = {{0x00, 0x81}, {0x02, 0x10}, {0x22, 0x20}},
         .chipIdInRegister0 = true,
         .chipId = 0,
         .name = "None"},
        {.what = "LM80", .address = 0x28, .regs = kLm80Regs, .chipId = 0x20, .name = "LM80"},
        {.what = "VT82C686A on the SMBus",
         .address = 0x2F,
         .regs = kLm80Regs,
         .morePci = kViaOff,
         .chipId = 0x70,
         .name = "VT82C686A"},
        {.what = "repeats every 0x20",
         .address = 0x2D,
         .regs = {{0x05, 0x33}, {0x45, 0x33}, {0x85, 0x33}, {0xC5, 0x33}},
         .chipId = 0,
         .name = "None"},
        {.what = "no 0x40 repeat",
         .address = 0x2D,
         .regs = {{0x02, 0x10}, {0x22, 0x20}, {0x05, 0x33}, {0x45, 0x34}},
         .chipId = 0,
         .name = "None"},
        {.what = "SiS950",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x58, 0x90}},
         .chipId = 0xA0,
         .name = "SiS950"},
        {.what = "IT8712F",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x58, 0x90}, {0x0A, 0x01}},
         .chipId = 0xA1,
         .name = "IT8712F"},
        {.what = "ALi M5897",
         .address = 0x2B,
         .regs = {{0x48, 0x2B}, {0x49, 0x00}, {0x3F, 0x01}},
         .chipId = 0xB0,
         .name = "ALi M5897"},
        {.what = "ADM1022",
         .address = 0x2E,
         .regs = {{0x3E, 0x41}, {0x3F, 0xC3}},
         .chipId = 0xD0,
         .name = "ADM1022"},
        {.what = "THMC50",
         .address = 0x2E,
         .regs = {{0x3E, 0x49}, {0x3F, 0xC1}},
         .chipId = 0xD0,
         .name = "THMC50"},
        {.what = "FMS2701",
         .address = 0x2E,
         .regs = {{0x3E, 0xFC}, {0x3F, 0xC0}},
         .chipId = 0xD0,
         .name = "FMS2701"},
        {.what = "VTMon",
         .address = 0x2E,
         .regs = {{0x3E, 0x00}, {0x3F, 0xE0}},
         .chipId = 0xD0,
         .name = "VTMon"},
        {.what = "ADM1028",
         .address = 0x2E,
         .regs = {{0x3E, 0x41}, {0x3F, 0xD2}},
         .chipId = 0xD8,
         .name = "ADM1028"},
        {.what = "Winbond with unknown chip ID",
         .address = 0x2D,
         .regs = {{0x48, 0x2D}, {0x58, 0x50}},
         .winbond = 0x5CA3,
         .chipId = 0,
         .name = "None"},
    };
    for (const SmbusCase& c : cases) {
        // A new machine for each row keeps a revision, company or bank setting of one slave from
        // showing up in the next.
        test::SimSystem s(test::HostBoard(c.morePci));
        test::ScriptedSlave chip;
        chip.Set(c.regs);
        chip.winbond = c.winbond;
        // When set, writes to register 0x00 are acknowledged and recorded but leave the byte as it
        // was. This is how the GL518SM, GL520SM and GL525SM rows keep their ID there.
        chip.readOnly[0x00] = c.chipIdInRegister0;
        // A command with a sequence takes precedence over the byte array in ReadByte, so rows
        // without one keep reading 0x4C from .regs.
        if (!c.reads4C.empty())
            chip.sequence[0x4C] = c.reads4C;
        s.machine->smbus.Attach(c.address, &chip);
        DiscoverSmbusHost(*s);
        // An assertion, not an expectation: with no host the scan would not run, and all rows that
        // expect no chip would pass without having tested anything.
        ASSERT_TRUE(s->smbusHost.present) << c.what;
        SetUpChip(*s);
        EXPECT_EQ(s->chip.ChipId, c.chipId) << c.what;
        EXPECT_EQ(ChipName(*s), c.name) << c.what;
        // The lock belongs to chips found at the ISA base. A chip on the SMBus must not have one,
        // and neither must a failed scan.
        EXPECT_EQ(s->chipAccess.isaMutex, nullptr) << c.what;
        // With no chip there is no meaningful method or address left to compare.
        if (c.chipId == 0)
            continue;
        EXPECT_EQ(s->chipAccess.method, 2) << c.what;
        // For method 2 the base field carries the slave address, not a port number.
        EXPECT_EQ(s->chipAccess.base, c.address) << c.what;
        EXPECT_STREQ(AccessKindName(*s), "SMBus address") << c.what;
    }
}

// The scan stores the revision while it is still testing an address, and a later chip that does
// not set its own inherits it. The test pins this, since the value is visible in the information
// text.
TEST(DetectSmbus, ScannedAddressLeavesItsRevisionBehind) {
    test::SimSystem s(test::HostBoard());
    test::ScriptedSlave skipped;  // reaches the revision test, then the alias test skips it
    // All other bytes are 0, so registers 0x02 and 0x22 are equal and the map looks as if it
    // repeated every 0x20. That is what makes the alias test skip this address.
    skipped.Set({{0x3F, 0x3A}});
    test::ScriptedSlave lm78;
    // Register 0x3F stays 0 here, so the revision 0x30 seen later cannot have come from the LM78
    // itself.
    lm78.Set({{0x48, 0x2D}, {0x49, 0x00}});
    // The skipped slave must sit at the lower address, so that the scan has passed it before it
    // reaches 0x2D.
    s.machine->smbus.Attach(0x28, &skipped);
    s.machine->smbus.Attach(0x2D, &lm78);
    DiscoverSmbusHost(*s);
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0x10);
    // The high digit of the skipped slave's 0x3A: 0x3A with its low four bits cleared is 0x30.
    EXPECT_EQ(s->chip.ChipRevision, 0x30);
    EXPECT_EQ(SensorInfoText(*s), "LM78 rev 30h SMBus address 2Dh\n");
}

// Register 0x00 is the first thing tried at an address. If it is not acknowledged, the scan must
// move on without any other read or write there.
TEST(DetectSmbus, AnAddressThatFailsIsLeftAtOnce) {
    test::SimSystem s(test::HostBoard());
    test::ScriptedSlave silent;
    silent.failByte[0x00] = true;
    // These values would identify an LM78 at 0x28, so a scan that carried on after the failed read
    // would report a chip and fail the test.
    silent.Set({{0x48, 0x28}, {0x49, 0x00}});
    s.machine->smbus.Attach(0x28, &silent);
    DiscoverSmbusHost(*s);
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0);
    // -1 means that no revision was taken from any address, which differs from a revision of 0.
    EXPECT_EQ(s->chip.ChipRevision, -1);
    // The slave counts a read only after it has acknowledged it, so the refused read of command
    // 0x00 does not appear and the count is 0 there too.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(silent.byteReads[c], 0) << c;
    EXPECT_TRUE(silent.byteWrites.empty());
}

TEST(DetectSmbus, SerialBusSelectGivesNoChipOverIsaButOneOverSmbus) {
    test::SimSystem s(test::HostBoard());
    test::ScriptedSlave chip;
    // The same 0x80 in register 0x49 gives no chip at the ISA base. Here it leads to code 0x40,
    // and the company 0x23 from 0x3E turns that into ADM9240. The 0x04 in 0x3F becomes the
    // revision.
    chip.Set({{0x48, 0x2D}, {0x49, 0x80}, {0x3E, 0x23}, {0x3F, 0x04}});
    s.machine->smbus.Attach(0x2D, &chip);
    DiscoverSmbusHost(*s);
    // SetUpChip goes beyond detection and also starts the chip. Register 0x40 is 0 in a new slave,
    // so the 0x01 checked at the end can only have been written by it.
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0x40);
    EXPECT_EQ(s->chip.ChipCompanyId, 0x23);
    EXPECT_EQ(s->chip.ChipRevision, 4);
    EXPECT_EQ(SensorInfoText(*s), "ADM9240 rev 4h SMBus address 2Dh\n");
    // The start of monitoring went to the chip.
    EXPECT_EQ(chip.bytes[0x40], 0x01);
}

// Without a host neither the scan nor the PC87366 probe can succeed. The method ends at 0, and the
// text is a bare "None" with no address and no line end, unlike the text for a chip that was
// found.
TEST(DetectSmbus, NoHostNoScanAndNoPc87366) {
    test::SimSystem s(R"({"name": "no host"})");
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0);
    EXPECT_EQ(s->chipAccess.method, 0);
    EXPECT_EQ(SensorInfoText(*s), "None");
}

}  // namespace
}  // namespace kelvora
