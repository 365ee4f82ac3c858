#include "ui/sensor_info_text.h"

#include <gtest/gtest.h>

#include "support/sim_system.h"

namespace kelvora {
namespace {

struct InfoCase {
    const char* what;
    int32_t chipId, company, revision, method, base;
    int32_t superIo, runtimeBase;
    int32_t lm75Mask, maxMask, maxType;
    const char* text;
};

TEST(SensorInfoText, LinesByWhatWasFound) {
    const InfoCase cases[] = {
        {"nothing", 0, 0, -1, 0, 0x290, 0, 0, 0, 0, 0, "None"},
        {"ISA chip without revision", 0x34, 0, -1, 1, 0x290, 0, 0, 0, 0, 0,
         "W83782D ISA port 290h\n"},
        {"SMBus chip with revision", 0x50, 0x02, 0x0A, 2, 0x2D, 0, 0, 0, 0, 0,
         "LM87 rev Ah SMBus address 2Dh\n"},
        {"revision 0 is shown", 0x88, 0, 0, 2, 0x2C, 0, 0, 0, 0, 0,
         "GL520SM rev 0h SMBus address 2Ch\n"},
        {"base shown in 16 bits", 0x70, 0, 0x12, 3, 0x1E400, 0, 0, 0, 0, 0,
         "VT82C686A rev 12h ISA port E400h\n"},
        {"Super-I/O only", 0, 0, -1, 0, 0x290, 0xE2, 0x0680, 0, 0, 0, "LPC47M10x ISA port 680h\n"},
        {"one LM75 at 0x4F", 0, 0, -1, 0, 0x290, 0, 0, 0x80, 0, 0, "LM75 SMBus address 4Fh\n"},
        {"everything", 0xC0, 0, 3, 4, 0x0E00, 0xE4, 0x0800, 0x09, 0x1C1, 0x60,
         "PC87366 rev 3h ISA port E00h\nLPC47S42x ISA port 800h\n"
         "LM75 SMBus address 48h, 4Bh\nLM83 SMBus address 18h, 4Ch, 4Dh, 4Eh\n"},
        {"full lines are kept whole", 0xD8, 0x41, 0xD2, 2, 0x2E, 0xE3, 0xFFF0, 0xFF, 0x1FF, 0x11,
         "ADM1028 rev D2h SMBus address 2Eh\nLPC47M14x ISA port FFF0h\n"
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
        const uint8_t addresses[9] = {0x18, 0x19, 0x1A, 0x29, 0x2A, 0x2B, 0x4C, 0x4D, 0x4E};
        std::copy(addresses, addresses + 9, s->addOns.Max1617Addresses);
        EXPECT_EQ(SensorInfoText(*s), c.text) << c.what;
    }
}

}  // namespace
}  // namespace kelvora
