// The register-level behaviours detection and readout rely on: the ISA pair's mirror
// and auto-increment, register 0x48, the Winbond banks, vendor word and sub-clients,
// the LM80's repeating register file and the W83L784R's vendor registers.
#include <gtest/gtest.h>

#include "sim/chips/chip_route.h"
#include "support/typed_lists.h"

namespace kelvora::test {
namespace {

TEST(IsaPair, MirrorReadsElevenRegistersWithOneIndexWrite) {
    for (const char* chip : {"LM78", "W83782D", "MTP008"}) {
        sim::Machine m;
        Place(m, std::string(R"({"base": "0x290", "chip": ")") + chip + "\"}");
        // The expected values come from the plain registers 0x20 to 0x2A, read before the mirror
        // is touched, so the test holds whatever values the three parts power up with.
        IsaRoute direct(m, 0x290);
        uint8_t expected[11];
        for (int i = 0; i < 11; ++i)
            expected[i] = direct.Read(static_cast<uint8_t>(0x20 + i));
        // 0x60 is register 0x20 plus 0x40. A data read inside the mirror steps the index by one,
        // so the eleven reads need no further index write and leave it at 0x60 + 11 = 0x6B.
        m.ports.Out8(0x295, 0x60);
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(m.ports.In8(0x296), expected[i]) << chip << " register " << 0x20 + i;
        }
        EXPECT_EQ(m.ports.In8(0x295), 0x6B) << chip;  // the index, busy bit clear
    }
}

TEST(IsaPair, IndexWrapsInsideTheMirrorAndStaysPutElsewhere) {
    sim::Machine m;
    Place(m, R"({"base": "0x290", "chip": "LM78", "registers": {"0x3F": "0x5A", "0x20": "0x11"}})");
    // 0x7F mirrors 0x3F and is the mirror's last index. The read that returns 0x5A steps the index
    // back to 0x60 instead of on to 0x80, so the next data read gives register 0x20, here 0x11.
    m.ports.Out8(0x295, 0x7F);
    EXPECT_EQ(m.ports.In8(0x296), 0x5A);
    EXPECT_EQ(m.ports.In8(0x295), 0x60);
    EXPECT_EQ(m.ports.In8(0x296), 0x11);
    m.ports.Out8(0x295, 0x20);  // plain registers do not advance the index
    m.ports.In8(0x296);
    EXPECT_EQ(m.ports.In8(0x295), 0x20);
    // Writes through the mirror land in the limit RAM and advance too.
    m.ports.Out8(0x295, 0x6B);
    // Index 0x6B stands for 0x2B, and the first write moves it to 0x6C, so the second value lands
    // in 0x2C with no index write between them.
    m.ports.Out8(0x296, 0xA1);
    m.ports.Out8(0x296, 0xA2);
    IsaRoute r(m, 0x290);
    EXPECT_EQ(r.Read(0x2B), 0xA1);
    EXPECT_EQ(r.Read(0x2C), 0xA2);
}

TEST(IsaPair, BoardValueForAMirrorRegisterSetsTheRegisterItMirrors) {
    sim::Machine m;
    Place(m, R"({"base": "0x290", "chip": "LM79", "registers": {"0x62": 7}})");
    EXPECT_EQ(IsaRoute(m, 0x290).Read(0x22), 7);
}

TEST(IsaPair, OnlyIndexAndDataPortsAreDecoded) {
    sim::Machine m;
    Place(m, R"({"base": "0x290", "chip": "W83627HF"})");
    // Offsets 5 and 6 are the index and data ports, so they are left out of this list; the other
    // six read 0xFF, just as ports without a device do.
    for (uint16_t off : test::Words{0, 1, 2, 3, 4, 7})
        EXPECT_EQ(m.ports.In8(0x290 + off), 0xFF) << off;
    EXPECT_NE(m.ports.In8(0x295), 0xFF);
    sim::Machine empty;
    EXPECT_TRUE(IsaRoute(empty, 0x290).Empty());
}

TEST(IsaPair, IteHasNoMirrorAndAnEightBitIndex) {
    sim::Machine m;
    Place(m, R"({"base": "0x290", "chip": "IT8712F", "registers": {"0x62": "0x33"}})");
    // Here 0x62 is a register of its own holding 0x33, and the data read leaves the index at 0x62.
    // 0x8F then reads back whole: bit 7 belongs to the index, where the mirrored parts show a busy
    // bit.
    m.ports.Out8(0x295, 0x62);
    EXPECT_EQ(m.ports.In8(0x296), 0x33);
    EXPECT_EQ(m.ports.In8(0x295), 0x62);
    m.ports.Out8(0x295, 0x8F);
    EXPECT_EQ(m.ports.In8(0x295), 0x8F);
}

TEST(SerialAddress, Register48HoldsTheSmbusAddress) {
    const struct {
        const char* entry;
        uint8_t expected;
    } cases[] = {
        {R"({"base": "0x290", "chip": "W83782D"})", 0x2D},
        {R"({"address": "0x2A", "chip": "W83782D"})", 0x2A},
        {R"({"address": "0x2F", "chip": "LM78"})", 0x2F},
        {R"({"address": "0x2C", "chip": "ADM9240"})", 0x2C},
        {R"({"address": "0x2E", "chip": "IT8712F"})", 0x2E},
        {R"({"address": "0x2E", "chip": "AS99127F"})", 0x00},
        // Revision 2 of the AS99127F, with Winbond's vendor word, keeps its address.
        {R"({"address": "0x2E", "chip": "AS99127F-B"})", 0x2E},
        {R"({"address": "0x2E", "chip": "LM87"})", 0x00},
    };
    for (const auto& c : cases) {
        sim::Machine m;
        Place(m, c.entry);
        // The entry itself tells which route to use: "base" means the ISA pair, otherwise the
        // SMBus address is converted from its text, for example "0x2A" to 42.
        const auto j = nlohmann::json::parse(c.entry);
        if (j.contains("base")) {
            EXPECT_EQ(IsaRoute(m, 0x290).Read(0x48), c.expected) << c.entry;
        } else {
            int64_t a = 0;
            sim::ParseIntegerText(j["address"].get<std::string>(), a);
            EXPECT_EQ(SmbusRoute(m, static_cast<uint8_t>(a)).Read(0x48), c.expected) << c.entry;
        }
    }
}

TEST(Winbond, VendorWordFollowsBit7Of4EInEveryBank) {
    sim::Machine m;
    Place(m, R"({"base": "0x290", "chip": "W83782D"})");
    IsaRoute r(m, 0x290);
    EXPECT_EQ(r.Read(0x4E), 0x80);  // power-on: high byte selected
    EXPECT_EQ(r.Read(0x4F), 0x5C);
    for (uint8_t bank : test::Bytes{0, 1, 2, 5}) {
        r.Write(0x4E, bank);
        EXPECT_EQ(r.Read(0x4F), 0xA3) << int(bank);
        r.Write(0x4E, bank | 0x80);
        EXPECT_EQ(r.Read(0x4F), 0x5C) << int(bank);
    }
    // Bit 7 is set beforehand, so a clear bit afterwards is ReadWide's doing: code that reads 0x4F
    // next gets the low byte 0xA3 unless it sets the bit again.
    r.Write(0x4E, 0x80);
    EXPECT_EQ(r.ReadWide(0x4F), 0x5CA3);
    EXPECT_EQ(r.Read(0x4E) & 0x80, 0);  // left with the bit clear
}

TEST(Winbond, BanksSelectRegisters50To5F) {
    sim::Machine m;
    Place(m, R"({"base": "0x290", "chip": "W83782D",
                 "registers": {"0x50": "0x0B", "0x27": 41},
                 "banks": {"1": {"0x50": "0x1E", "0x51": "0x80"}, "2": {"0x50": "0xE7"},
                           "5": {"0x50": "0xBA", "0x51": "0xC8"}}})");
    IsaRoute r(m, 0x290);
    const struct {
        uint8_t bank, reg, value;
    } reads[] = {{0, 0x50, 0x0B}, {0, 0x58, 0x30}, {1, 0x50, 0x1E}, {1, 0x51, 0x80},
                 {2, 0x50, 0xE7}, {5, 0x50, 0xBA}, {5, 0x51, 0xC8}, {1, 0x27, 41},
                 {5, 0x4A, 0x01}, {0, 0x50, 0x0B}};
    for (const auto& c : reads) {
        // The selected bank stays until 0x4E is written again. Registers outside 0x50 to 0x5F
        // ignore it, which is why 0x27 gives 41 in bank 1 though the board sets it outside the
        // banks. The last entry goes back to bank 0 to show that its 0x50 was kept apart from the
        // others.
        r.Write(0x4E, c.bank);
        EXPECT_EQ(r.Read(c.reg), c.value) << "bank " << int(c.bank) << " reg " << int(c.reg);
    }
    // The readings in banks 1 and 5 are read-only; the limits are not.
    r.Write(0x4E, 1);
    r.Write(0x50, 0x00);
    r.Write(0x55, 0x46);
    EXPECT_EQ(r.Read(0x50), 0x1E);
    EXPECT_EQ(r.Read(0x55), 0x46);
    r.Write(0x4E, 0);
    EXPECT_EQ(r.Read(0x55), 0x00);  // bank 0's own register
}

TEST(Winbond, SubclientsCarryTemperatures2And3) {
    sim::Machine m;
    Place(m, R"({"address": "0x2D", "chip": "W83782D", "registers": {"0x4A": "0x21"},
                 "inputs": {"temp2": -24.5, "temp3": 30.5}})");
    // 0x4A places the sub-clients: bits 0-2 and bits 4-6 are each added to 0x48. For 0x21 these
    // are 1 and 2, giving 0x49 for temperature 2 and 0x4A for temperature 3.
    ASSERT_NE(m.smbus.At(0x49), nullptr);
    ASSERT_NE(m.smbus.At(0x4A), nullptr);
    uint16_t w = 0;
    ASSERT_TRUE(m.smbus.At(0x49)->ReadWord(0x00, w));
    EXPECT_EQ(w, 0xE780);  // -25 + 0.5
    ASSERT_TRUE(m.smbus.At(0x4A)->ReadWord(0x00, w));
    EXPECT_EQ(w, 0x1E80);
    SmbusRoute r(m, 0x2D);  // the same readings in banks 1 and 2
    r.Write(0x4E, 1);
    EXPECT_EQ(r.Read(0x50), 0xE7);
    EXPECT_EQ(r.Read(0x51), 0x80);
    r.Write(0x4E, 2);
    EXPECT_EQ(r.Read(0x50), 0x1E);
}

TEST(Winbond, SubclientsAnswerLikeLm75sAndCanBeSwitchedOff) {
    sim::Machine m;
    Place(m, R"({"address": "0x2D", "chip": "W83781D", "registers": {"0x4A": "0x8B"}})");
    // Bit 3 switches off the first sub-client, bit 7 the second.
    for (uint8_t a = 0x48; a <= 0x4F; ++a)
        EXPECT_EQ(m.smbus.At(a), nullptr) << int(a);

    sim::Machine n;
    Place(n, R"({"address": "0x2D", "chip": "W83781D"})");
    sim::SmbusSlave* s = n.smbus.At(0x49);  // power-on 0x4A = 0x01
    ASSERT_NE(s, nullptr);
    ASSERT_NE(n.smbus.At(0x48), nullptr);
    uint8_t c1 = 0, c9 = 0;
    uint16_t h1 = 0, h2 = 0, o1 = 0, o2 = 0;
    // Registers 9 to 11 must repeat 1 to 3, the same numbers plus 8. The later check that
    // registers 2 and 3 differ shows that the pairs do not match merely because one value is held
    // everywhere.
    s->ReadByte(1, c1);
    s->ReadByte(9, c9);
    s->ReadWord(2, h1);
    s->ReadWord(10, h2);
    s->ReadWord(3, o1);
    s->ReadWord(11, o2);
    EXPECT_EQ(c1, c9);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(o1, o2);
    EXPECT_NE(h1, o1);
}

// The W83L784R's data sheet: vendor ID low byte 0xA3 at 0x4C, high byte 0x5C at
// 0x4D, chip ID 0x50 at 0x4E, all read-only and the same on every read.
TEST(W83l784r, VendorWordIn4CAnd4DAndChipIdIn4E) {
    sim::Machine m;
    Place(m, R"({"address": "0x2D", "chip": "W83L784R"})");
    SmbusRoute r(m, 0x2D);
    EXPECT_EQ(r.Read(0x4C), 0xA3);
    EXPECT_EQ(r.Read(0x4C), 0xA3);
    EXPECT_EQ(r.Read(0x4D), 0x5C);
    for (uint8_t reg : test::Bytes{0x4C, 0x4D, 0x4E})
        r.Write(reg, 0x00);  // read-only
    EXPECT_EQ(r.Read(0x4C), 0xA3);
    EXPECT_EQ(r.Read(0x4D), 0x5C);
    EXPECT_EQ(r.Read(0x4E), 0x50);
    // The fields of 0x4B are laid out like those of the W83782D's 0x4A: 0x12 holds 2 in the low
    // bits, for 0x4A, and 1 in bits 4-6, for 0x49.
    EXPECT_NE(m.smbus.At(0x4A), nullptr);  // sub-clients from 0x4B = 0x12
    EXPECT_NE(m.smbus.At(0x49), nullptr);
}

TEST(Lm80, RegisterFileRepeatsEvery40) {
    sim::Machine m;
    Place(m,
          R"({"address": "0x28", "chip": "LM80", "registers": {"0x05": "0x34", "0x3D": "0x77"}})");
    SmbusRoute r(m, 0x28);
    for (uint8_t base : test::Bytes{0x00, 0x40, 0x80, 0xC0}) {
        EXPECT_EQ(r.Read(base + 0x05), 0x34) << int(base);
        EXPECT_EQ(r.Read(base + 0x3D), 0x77) << int(base);
        EXPECT_EQ(r.Read(base + 0x22), r.Read(0x22)) << int(base);
    }
    // 0xC5 is 3 x 0x40 + 0x05, so a write through the top copy must change the register that also
    // answers at 0x05.
    r.Write(0xC5, 0x24);
    EXPECT_EQ(r.Read(0x05), 0x24);
}

TEST(ReadOnlyRegisters, IdsAndReadingsIgnoreHostWrites) {
    const struct {
        const char* entry;
        uint8_t reg;
    } cases[] = {
        {R"({"address": "0x2D", "chip": "GL518SM"})", 0x00},
        {R"({"address": "0x2D", "chip": "GL525SM"})", 0x00},
        {R"({"address": "0x2D", "chip": "W83782D"})", 0x58},
        {R"({"address": "0x2D", "chip": "LM79"})", 0x49},
        {R"({"address": "0x2D", "chip": "ALi M5897"})", 0x4E},
        {R"({"address": "0x2D", "chip": "LM87"})", 0x3E},
        {R"({"address": "0x2D", "chip": "THMC50"})", 0x3F},
        {R"({"address": "0x2D", "chip": "LM78"})", 0x27},
    };
    for (const auto& c : cases) {
        sim::Machine m;
        Place(m, c.entry);
        SmbusRoute r(m, 0x2D);
        const uint8_t before = r.Read(c.reg);
        // The XOR flips four bits whatever the register holds, so the written value always differs
        // from the old one and an accepted write would show up.
        r.Write(c.reg, static_cast<uint8_t>(before ^ 0x5A));
        EXPECT_EQ(r.Read(c.reg), before) << c.entry;
    }
}

TEST(Genesys, FanCountsShareOneWordRegister) {
    sim::Machine m;
    Place(m, R"({"address": "0x2C", "chip": "GL520SM", "registers": {"0x07": "0x8070"}})");
    uint16_t w = 0;
    ASSERT_TRUE(m.smbus.At(0x2C)->ReadWord(0x07, w));
    EXPECT_EQ(w, 0x8070);
    uint8_t b = 0;
    // The word is sent high byte first, so 0x8070 starts with 0x80 and the one-byte read stops
    // there.
    m.smbus.At(0x2C)->ReadByte(0x07, b);
    EXPECT_EQ(b, 0x80);  // a byte read gives the byte sent first
}

}  // namespace
}  // namespace kelvora::test
