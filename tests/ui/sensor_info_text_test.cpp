/*
 * Checks the text SensorInfoText builds from the chip, chipAccess and addOns records and from the
 * channel source of a simulated system. Each test starts from a bare board and overwrites those
 * records by hand, so a case states just what was found. Tests of a source that is no chip put a
 * FakeChannelSource in before they ask for the text. The expected strings fix the order of the
 * lines (chip or devices, Super-I/O, LM75, MAX1617 class), the newline after each line, and the
 * bare "None" when there is nothing to list.
 */
#include "ui/sensor_info_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "support/fake_channel_source.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// What detection and the scans found; a row names what differs from nothing found.
struct InfoCase {
    const char* what;
    // Revision -1 leaves the "rev" part out, while 0 is a real revision and prints as "rev 0h".
    // The method picks the wording: 2 gives "SMBus address", and 1, 3 and 4 give "ISA port".
    int32_t chipId = 0, company = 0, revision = -1, method = 0, base = 0x290;
    int32_t superIo = 0, runtimeBase = 0;
    // Bit n of lm75Mask stands for address 0x48 + n, so 0x09 (bits 0 and 3) prints 48h and 4Bh.
    // Bit n of maxMask is a position in the address table the test copies in, so 0x1C1 (bits 0, 6,
    // 7 and 8) prints 18h, 4Ch, 4Dh and 4Eh.
    int32_t lm75Mask = 0, maxMask = 0, maxType = 0;
    const char* text = "";
};

TEST(SensorInfoText, LinesByWhatWasFound) {
    const InfoCase cases[] = {
        {.what = "nothing", .text = "None"},
        {.what = "ISA chip without revision",
         .chipId = 0x34,
         .method = 1,
         .text = "W83782D ISA port 290h\n"},
        {.what = "SMBus chip with revision",
         .chipId = 0x50,
         .company = 0x02,
         .revision = 0x0A,
         .method = 2,
         .base = 0x2D,
         .text = "LM87 rev Ah SMBus address 2Dh\n"},
        {.what = "revision 0 is shown",
         .chipId = 0x88,
         .revision = 0,
         .method = 2,
         .base = 0x2C,
         .text = "GL520SM rev 0h SMBus address 2Ch\n"},
        {.what = "base shown in 16 bits",
         .chipId = 0x70,
         .revision = 0x12,
         .method = 3,
         .base = 0x1E400,
         .text = "VT82C686A rev 12h ISA port E400h\n"},
        {.what = "Super-I/O only",
         .superIo = 0xE2,
         .runtimeBase = 0x0680,
         .text = "LPC47M10x ISA port 680h\n"},
        {.what = "one LM75 at 0x4F", .lm75Mask = 0x80, .text = "LM75 SMBus address 4Fh\n"},
        {.what = "everything",
         .chipId = 0xC0,
         .revision = 3,
         .method = 4,
         .base = 0x0E00,
         .superIo = 0xE4,
         .runtimeBase = 0x0800,
         .lm75Mask = 0x09,
         .maxMask = 0x1C1,
         .maxType = 0x60,
         .text = "PC87366 rev 3h ISA port E00h\nLPC47S42x ISA port 800h\n"
                 "LM75 SMBus address 48h, 4Bh\nLM83 SMBus address 18h, 4Ch, 4Dh, 4Eh\n"},
        {.what = "full lines are kept whole",
         .chipId = 0xD8,
         .company = 0x41,
         .revision = 0xD2,
         .method = 2,
         .base = 0x2E,
         .superIo = 0xE3,
         .runtimeBase = 0xFFF0,
         .lm75Mask = 0xFF,
         .maxMask = 0x1FF,
         .maxType = 0x11,
         .text = "ADM1028 rev D2h SMBus address 2Eh\nLPC47M14x ISA port FFF0h\n"
                 "LM75 SMBus address 48h, 49h, 4Ah, 4Bh, 4Ch, 4Dh, 4Eh, 4Fh\n"
                 "MAX1617A SMBus address 18h, 19h, 1Ah, 29h, 2Ah, 2Bh, 4Ch, 4Dh, 4Eh\n"},
    };
    for (const InfoCase& c : cases) {
        test::SimSystem s(R"({"name": "bare"})");
        s->chip.ChipId = c.chipId;
        s->chip.ChipCompanyId = c.company;
        s->chip.ChipRevision = c.revision;
        s->chipAccess.method = c.method;
        s->chipAccess.base = c.base;
        s->chip.SuperIoCode = c.superIo;
        s->chipAccess.sioRuntimeBase = c.runtimeBase;
        s->addOns.Lm75Mask = c.lm75Mask;
        s->addOns.Max1617Mask = c.maxMask;
        s->addOns.Max1617Type = c.maxType;
        // The bits of maxMask index this table, so reordering it changes which addresses the
        // expected texts must name.
        const uint8_t addresses[9] = {0x18, 0x19, 0x1A, 0x29, 0x2A, 0x2B, 0x4C, 0x4D, 0x4E};
        std::copy(addresses, addresses + 9, s->addOns.Max1617Addresses);
        EXPECT_EQ(SensorInfoText(*s), c.text) << c.what;
    }
}

// The chip's lines are the chip source's: another source shows none of them, even
// over chip records that detection filled.
TEST(SensorInfoText, ASourceThatIsNoChipShowsNoChipLines) {
    // ChipId 0x34 with method 1 gives a W83782D line in the table above, so "None" here shows that
    // the source decides and not the records.
    test::SimSystem s(R"({"name": "bare"})");
    s->chip.ChipId = 0x34;
    s->chip.SuperIoCode = 0xE0;
    s->chipAccess.method = 1;
    s->source = std::make_unique<test::FakeChannelSource>();
    EXPECT_EQ(SensorInfoText(*s), "None");
}

// A source that is no chip names the devices it reads in one line, before the add-on
// sensors' lines, and shows "None" when it names none and no sensor answered.
TEST(SensorInfoText, ASourceThatIsNoChipNamesItsDevices) {
    struct Case {
        const char* what;
        const char* devices;
        int32_t lm75Mask;
        const char* text;
    };
    const Case cases[] = {
        {"three devices", "nct6796-isa-0290, k10temp-pci-00c3, nvme-pci-0100", 0,
         "nct6796-isa-0290, k10temp-pci-00c3, nvme-pci-0100\n"},
        {"no device", "", 0, "None"},
        {"a device and an LM75", "k10temp-pci-00c3", 0x01,
         "k10temp-pci-00c3\nLM75 SMBus address 48h\n"},
    };
    for (const Case& c : cases) {
        test::SimSystem s(R"({"name": "bare"})");
        s->chip.ChipId = 0x34;
        s->chipAccess.method = 1;
        s->addOns.Lm75Mask = c.lm75Mask;
        auto source = std::make_unique<test::FakeChannelSource>();
        // The names are set before the move below, which leaves this pointer null.
        source->deviceNames = c.devices;
        s->source = std::move(source);
        EXPECT_EQ(SensorInfoText(*s), c.text) << c.what;
    }
}

}  // namespace
}  // namespace kelvora
