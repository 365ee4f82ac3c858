/*
 * Checks how the scans for LM75 and MAX1617-class temperature sensors accept, identify and read
 * parts on a simulated SMBus. Except in the test without a host, the order is fixed: script a
 * slave, attach it at an address, discover the host with Start, scan, then look at the state in
 * addOns and at the writes the slave recorded. A scan turns each accepted address into one bit of
 * a mask, and the number of that bit is the sensor index the read functions take. The
 * MAX1617-class type and channel count are held once for all parts found, so with several parts
 * the order of addresses decides them.
 */
#include "sensors/addon_sensors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sensors/fake_slaves.h"
#include "smbus/host_discovery.h"
#include "support/sim_system.h"
#include "ui/sensor_info_text.h"

namespace kelvora {
namespace {

// A simulated machine made from the host board description. Discovery waits for Start, so a test
// can attach its slaves first. The check sits in a void function because ASSERT_TRUE returns from
// the function it is in, which a constructor does not allow; a failure ends Start alone, and the
// calling test runs on.
struct OnHost {
    test::SimSystem s{test::HostBoard()};
    OnHost() {}
    void Start() {
        DiscoverSmbusHost(*s);
        ASSERT_TRUE(s->smbusHost.present);
    }
};

// An LM75: configuration 0x02, hysteresis 75, over-temperature 80 degrees, seen again
// at commands 9 to 11.
void MakeLm75(test::ScriptedSlave& d) {
    // The bytes hold the configuration and the words the temperature and the two limits. A word
    // carries whole degrees in its high byte and the half degree in bit 7, so 0x1980 is 25.5,
    // 0x4B00 is 75 and 0x5000 is 80. Commands 9, 10 and 11 are 1, 2 and 3 plus 8, the repetition
    // the scan looks for.
    d.bytes[1] = d.bytes[9] = 0x02;
    d.words[0] = 0x1980;
    d.words[2] = d.words[10] = 0x4B00;
    d.words[3] = d.words[11] = 0x5000;
}

// Acceptance needs commands 1, 2 and 3 to repeat at 9, 10 and 11, the two limits to differ, and
// the temperature to be readable. A failed configuration or limit read counts as 0 and is then
// compared like any value: both configuration reads failing gives 0 and 0, which match, while one
// failing gives 0x02 against 0, which do not.
TEST(ScanLm75, AcceptsOnlyWhatAliasesLikeAnLm75) {
    struct Case {
        const char* what;
        void (*change)(test::ScriptedSlave&);
        bool accepted;
    };
    const Case cases[] = {
        {"an LM75", [](test::ScriptedSlave&) {}, true},
        {"limits alike", [](test::ScriptedSlave& d) { d.words[3] = d.words[11] = 0x4B00; }, false},
        {"configuration not repeated", [](test::ScriptedSlave& d) { d.bytes[9] = 0x00; }, false},
        {"hysteresis not repeated", [](test::ScriptedSlave& d) { d.words[10] = 0x4A00; }, false},
        {"limit not repeated", [](test::ScriptedSlave& d) { d.words[11] = 0x5100; }, false},
        {"temperature read fails", [](test::ScriptedSlave& d) { d.failWord[0] = true; }, false},
        {"failing configuration reads count as 0, alike",
         [](test::ScriptedSlave& d) { d.failByte[1] = d.failByte[9] = true; }, true},
        {"one failing configuration read counts as 0",
         [](test::ScriptedSlave& d) { d.failByte[9] = true; }, false},
        {"failing limit reads count as 0",
         [](test::ScriptedSlave& d) { d.failWord[3] = d.failWord[11] = true; }, true},
    };
    for (const Case& c : cases) {
        // The first, a middle and the last index, at addresses 0x48, 0x4B and 0x4F, show that the
        // mask bit follows the address.
        for (const int i : {0, 3, 7}) {
            // A new machine and slave for each case keep masks and recorded writes from carrying
            // over into the next one.
            OnHost h;
            test::ScriptedSlave d;
            MakeLm75(d);
            c.change(d);
            h.s.machine->smbus.Attach(static_cast<uint8_t>(0x48 + i), &d);
            h.Start();
            ScanLm75Sensors(*h.s);
            EXPECT_EQ(h.s->addOns.Lm75Mask, c.accepted ? 1 << i : 0) << c.what << " " << i;
            EXPECT_EQ(Lm75Present(*h.s, i), c.accepted) << c.what;
            EXPECT_EQ(AnyLm75(*h.s), c.accepted) << c.what;
            // An accepted sensor is set to configuration 0, and nothing else is written.
            const std::vector<std::pair<uint8_t, uint8_t>> writes =
                c.accepted ? std::vector<std::pair<uint8_t, uint8_t>>{{1, 0}}
                           : std::vector<std::pair<uint8_t, uint8_t>>{};
            // Comparing the whole list also proves that a rejected device was never written to,
            // which matters because it may be some other chip.
            EXPECT_EQ(d.byteWrites, writes) << c.what;
        }
    }
}

// The word is signed and counts in half degrees from bit 7 up. 0xFF80 is -128, and divided by 256
// gives -0.5; 0xE700 gives -25. In 0x197F the seven lowest bits are set but dropped, so it reads
// 25.0 and not nearly 25.5.
TEST(ScanLm75, ReadsTheNineBitTemperature) {
    struct Case {
        uint16_t word;
        double degrees;
    };
    const Case cases[] = {{0x1980, 25.5}, {0xFF80, -0.5}, {0xE700, -25.0}, {0x197F, 25.0}};
    for (const Case& c : cases) {
        OnHost h;
        test::ScriptedSlave d;
        MakeLm75(d);
        h.s.machine->smbus.Attach(0x4A, &d);
        h.Start();
        ScanLm75Sensors(*h.s);
        // Changed after the scan, so the sensor is accepted with the standard values and only the
        // later read sees the word under test. Address 0x4A is index 2.
        d.words[0] = c.word;
        EXPECT_EQ(ReadLm75Temperature(*h.s, 2, 0), c.degrees) << c.word;
        EXPECT_EQ(ReadLm75Temperature(*h.s, 1, 0), 0.0);  // absent
        d.failWord[0] = true;
        EXPECT_EQ(ReadLm75Temperature(*h.s, 2, 0), 0.0);  // present, read fails
    }
}

// A MAX1617-class part that passes both alias tests on its own.
void MakeMax1617(test::ScriptedSlave& d, uint8_t manufacturer, uint8_t device) {
    // 0x02 and 0x0A differ, which passes the test for repeating every 8 commands, and 0x05 and
    // 0x45 differ, which passes the one for repeating every 0x40. The 1 at 0x04 keeps a part with
    // manufacturer 0x01 an LM83; a test that wants an LM84 has to clear it afterwards.
    d.Set({{0x02, 0x10}, {0x0A, 0x11}, {0x05, 0x20}, {0x45, 0x21}, {0x04, 0x01}});
    d.bytes[0xFE] = manufacturer;
    d.bytes[0xFF] = device;
}

// Two tests in a row. First, 0x02, 0x0A, 0x12 and 0x1A must not all be equal. Then one difference
// among 0x05, 0x45, 0x85 and 0xC5 is enough; if those four agree, the part still passes when 0x25
// or 0x65 holds the same value as they do. In the last case the four are 0 but 0x25 and 0x65 are
// both 9, so it is refused.
TEST(ScanMax1617, AliasTests) {
    struct Case {
        const char* what;
        std::map<uint8_t, uint8_t> regs;
        bool accepted;
    };
    // 0x02 repeating every 8 commands is an LM75 or a register file that ignores bits.
    const Case cases[] = {
        {"all alike", {}, false},
        {"repeats every 8", {{0x02, 0x55}, {0x0A, 0x55}, {0x12, 0x55}, {0x1A, 0x55}}, false},
        {"0x1A differs", {{0x02, 0x55}, {0x0A, 0x55}, {0x12, 0x55}, {0x05, 0x01}}, true},
        {"0xC5 differs", {{0x02, 0x55}, {0x05, 0x7}, {0x45, 0x7}, {0x85, 0x7}}, true},
        {"0x40 mirrors, 0x25 alike", {{0x02, 0x55}, {0x25, 0x00}, {0x65, 0x09}}, true},
        {"0x40 mirrors, 0x65 alike", {{0x02, 0x55}, {0x25, 0x09}}, true},
        {"0x40 mirrors, neither", {{0x02, 0x55}, {0x25, 0x09}, {0x65, 0x09}}, false},
    };
    for (const Case& c : cases) {
        OnHost h;
        test::ScriptedSlave d;
        d.Set(c.regs);
        h.s.machine->smbus.Attach(0x4C, &d);
        h.Start();
        ScanMax1617Sensors(*h.s);
        // Address 0x4C is bit 6 in this mask, though it is bit 4 in the LM75 one.
        EXPECT_EQ(h.s->addOns.Max1617Mask, c.accepted ? 1 << 6 : 0) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(d.byteWrites.empty()) << c.what;
            continue;
        }
        // Configuration 0, then conversion rate 2.
        EXPECT_EQ(d.byteWrites, (std::vector<std::pair<uint8_t, uint8_t>>{{0x09, 0}, {0x0A, 2}}))
            << c.what;
    }
}

// The manufacturer byte chooses the family and the device byte the part within it. An unknown
// device of manufacturer 0x4D is still accepted, with type 0, the name None and the usual two
// channels.
TEST(ScanMax1617, IdentifiesThePartByItsBytes) {
    struct Case {
        const char* what;
        uint8_t manufacturer, device;
        bool lm84;  // command 0x04 reads 0
        int32_t type;
        const char* name;
        int32_t channels;
    };
    const Case cases[] = {
        {.what = "THMC10",
         .manufacturer = 0x49,
         .device = 0x00,
         .lm84 = false,
         .type = 0x80,
         .name = "THMC10",
         .channels = 2},
        {.what = "ADM1021",
         .manufacturer = 0x41,
         .device = 0x0A,
         .lm84 = false,
         .type = 0x40,
         .name = "ADM1021",
         .channels = 2},
        {.what = "ADM1023",
         .manufacturer = 0x41,
         .device = 0x3A,
         .lm84 = false,
         .type = 0x41,
         .name = "ADM1023",
         .channels = 2},
        {.what = "GL523SM",
         .manufacturer = 0x23,
         .device = 0x00,
         .lm84 = false,
         .type = 0x50,
         .name = "GL523SM",
         .channels = 2},
        {.what = "LM83",
         .manufacturer = 0x01,
         .device = 0x00,
         .lm84 = false,
         .type = 0x60,
         .name = "LM83",
         .channels = 4},
        {.what = "LM84",
         .manufacturer = 0x01,
         .device = 0x00,
         .lm84 = true,
         .type = 0x70,
         .name = "LM84",
         .channels = 2},
        // The LM83 answers 0 at 0x04 as well (it keeps the LM84's company ID register):
        // its stepping byte 0x03 keeps it an LM83.
        {.what = "LM83 stepping, 0x04 reads 0",
         .manufacturer = 0x01,
         .device = 0x03,
         .lm84 = true,
         .type = 0x60,
         .name = "LM83",
         .channels = 4},
        {.what = "MAX1617A",
         .manufacturer = 0x4D,
         .device = 0x01,
         .lm84 = false,
         .type = 0x11,
         .name = "MAX1617A",
         .channels = 2},
        {.what = "MAX1618",
         .manufacturer = 0x4D,
         .device = 0x02,
         .lm84 = false,
         .type = 0x20,
         .name = "MAX1618",
         .channels = 1},
        {.what = "MAX1668",
         .manufacturer = 0x4D,
         .device = 0x03,
         .lm84 = false,
         .type = 0x30,
         .name = "MAX1668",
         .channels = 5},
        {.what = "MAX1619",
         .manufacturer = 0x4D,
         .device = 0x04,
         .lm84 = false,
         .type = 0x12,
         .name = "MAX1619",
         .channels = 2},
        {.what = "MAX1805",
         .manufacturer = 0x4D,
         .device = 0x05,
         .lm84 = false,
         .type = 0x31,
         .name = "MAX1805",
         .channels = 3},
        {.what = "Maxim, other device",
         .manufacturer = 0x4D,
         .device = 0x47,
         .lm84 = false,
         .type = 0x00,
         .name = "None",
         .channels = 2},
        {.what = "MAX1617",
         .manufacturer = 0x00,
         .device = 0x00,
         .lm84 = false,
         .type = 0x10,
         .name = "MAX1617",
         .channels = 2},
        {.what = "command 0x04 only matters for 0x01",
         .manufacturer = 0x49,
         .device = 0x00,
         .lm84 = true,
         .type = 0x80,
         .name = "THMC10",
         .channels = 2},
    };
    for (const Case& c : cases) {
        OnHost h;
        test::ScriptedSlave d;
        MakeMax1617(d, c.manufacturer, c.device);
        // Has to follow MakeMax1617, which sets this command to 1.
        if (c.lm84)
            d.bytes[0x04] = 0;
        h.s.machine->smbus.Attach(0x29, &d);
        h.Start();
        ScanMax1617Sensors(*h.s);
        // The addresses are not contiguous, so the bit is a position in a list: 0x18 is bit 0,
        // 0x1A bit 2, 0x29 bit 3, 0x2B bit 5 and 0x4C bit 6. Max1617Address turns the index back
        // into the address.
        EXPECT_EQ(h.s->addOns.Max1617Mask, 1 << 3) << c.what;
        EXPECT_EQ(h.s->addOns.Max1617Type, c.type) << c.what;
        EXPECT_STREQ(Max1617Name(*h.s), c.name) << c.what;
        EXPECT_EQ(Max1617ChannelCount(*h.s), c.channels) << c.what;
        EXPECT_EQ(Max1617Address(*h.s, 3), 0x29u);
    }
}

// Failed identity and alias reads are taken as 0 and the scan goes on, which can change the part
// that is reported. The local temperature is the exception: if command 0x00 cannot be read, the
// device is refused and the type stays 0.
TEST(ScanMax1617, FailingReadsCountAsZero) {
    struct Case {
        const char* what;
        uint8_t failing;
        uint8_t manufacturer;
        int32_t type;
        bool accepted;
    };
    const Case cases[] = {
        {.what = "manufacturer",
         .failing = 0xFE,
         .manufacturer = 0x49,
         .type = 0x10,
         .accepted = true},  // taken as 0: a MAX1617
        {.what = "LM83 test byte",
         .failing = 0x04,
         .manufacturer = 0x01,
         .type = 0x70,
         .accepted = true},  // taken as 0: an LM84
        {.what = "alias command 0x0A",
         .failing = 0x0A,
         .manufacturer = 0x49,
         .type = 0x80,
         .accepted = true},  // 0 differs from 0x10
        {.what = "local temperature",
         .failing = 0x00,
         .manufacturer = 0x49,
         .type = 0x00,
         .accepted = false},
    };
    for (const Case& c : cases) {
        OnHost h;
        test::ScriptedSlave d;
        MakeMax1617(d, c.manufacturer, 0);
        d.failByte[c.failing] = true;
        h.s.machine->smbus.Attach(0x1A, &d);
        h.Start();
        ScanMax1617Sensors(*h.s);
        EXPECT_EQ(h.s->addOns.Max1617Mask, c.accepted ? 1 << 2 : 0) << c.what;
        EXPECT_EQ(h.s->addOns.Max1617Type, c.type) << c.what;
    }
}

// These bytes would identify a THMC10, type 0x80. A type of 0 therefore shows that a part which
// refuses its configuration leaves no trace, neither its bit nor its type.
TEST(ScanMax1617, ConfigurationWriteMustSucceed) {
    OnHost h;
    test::ScriptedSlave d;
    MakeMax1617(d, 0x49, 0);
    d.failWrite[0x09] = true;
    h.s.machine->smbus.Attach(0x4D, &d);
    h.Start();
    ScanMax1617Sensors(*h.s);
    EXPECT_EQ(h.s->addOns.Max1617Mask, 0);
    EXPECT_EQ(h.s->addOns.Max1617Type, 0);
}

// Address 0x18 is scanned before 0x4C, so the second part has the last word, but only on what it
// sets. An LM83, MAX1668 or MAX1618 sets the channel count; a MAX1617A or ADM1021 sets the type
// alone. Hence an LM83 followed by a MAX1617A ends as type 0x11 with the LM83's 4 channels, and an
// unknown Maxim device changes neither.
TEST(ScanMax1617, LastPartLeavesTypeAndChannels) {
    struct Case {
        const char* what;
        uint8_t m1, d1, m2, d2;
        int32_t type, channels;
    };
    const Case cases[] = {
        {.what = "LM83 then MAX1617A",
         .m1 = 0x01,
         .d1 = 0,
         .m2 = 0x4D,
         .d2 = 0x01,
         .type = 0x11,
         .channels = 4},
        {.what = "MAX1668 then ADM1021",
         .m1 = 0x4D,
         .d1 = 0x03,
         .m2 = 0x41,
         .d2 = 0x00,
         .type = 0x40,
         .channels = 5},
        {.what = "LM83 then Maxim other",
         .m1 = 0x01,
         .d1 = 0,
         .m2 = 0x4D,
         .d2 = 0x77,
         .type = 0x60,
         .channels = 4},
        {.what = "MAX1618 then LM83",
         .m1 = 0x4D,
         .d1 = 0x02,
         .m2 = 0x01,
         .d2 = 0,
         .type = 0x60,
         .channels = 4},
    };
    for (const Case& c : cases) {
        OnHost h;
        test::ScriptedSlave first, second;
        MakeMax1617(first, c.m1, c.d1);
        MakeMax1617(second, c.m2, c.d2);
        h.s.machine->smbus.Attach(0x18, &first);
        h.s.machine->smbus.Attach(0x4C, &second);
        h.Start();
        ScanMax1617Sensors(*h.s);
        EXPECT_EQ(h.s->addOns.Max1617Mask, 1 << 0 | 1 << 6) << c.what;
        EXPECT_EQ(h.s->addOns.Max1617Type, c.type) << c.what;
        EXPECT_EQ(h.s->addOns.Max1617Channels, c.channels) << c.what;
    }
}

TEST(ScanMax1617, ReadsChannelsByTheirCommands) {
    struct Case {
        uint8_t manufacturer, device;
        int channel;
        uint8_t command;
    };
    const Case cases[] = {
        {.manufacturer = 0x49, .device = 0, .channel = 0, .command = 0x00},
        {.manufacturer = 0x49, .device = 0, .channel = 1, .command = 0x01},
        {.manufacturer = 0x01, .device = 0, .channel = 1, .command = 0x01},
        {.manufacturer = 0x01, .device = 0, .channel = 2, .command = 0x30},
        {.manufacturer = 0x01, .device = 0, .channel = 3, .command = 0x31},
        {.manufacturer = 0x4D, .device = 0x03, .channel = 4, .command = 0x04},
        // The MAX1618 has no local sensor: its one channel is the remote diode.
        {.manufacturer = 0x4D, .device = 0x02, .channel = 0, .command = 0x01},
    };
    for (const Case& c : cases) {
        OnHost h;
        test::ScriptedSlave d;
        MakeMax1617(d, c.manufacturer, c.device);
        h.s.machine->smbus.Attach(0x2B, &d);
        h.Start();
        ScanMax1617Sensors(*h.s);
        // Written after the scan, because commands such as 0x04 also take part in identification.
        // The byte is signed: 0xF6 is 246, less 256 gives -10.
        d.bytes[c.command] = 0xF6;
        EXPECT_EQ(ReadMax1617Temperature(*h.s, 5, c.channel), -10) << int{c.command};
        EXPECT_EQ(ReadMax1617Temperature(*h.s, 4, c.channel), 0);  // absent
    }
}

// An LM83 type with one channel (a later part that set only the count) reads its
// remote sensor, command 1, for every channel.
TEST(ScanMax1617, LmTypeWithOneChannelReadsCommandOne) {
    OnHost h;
    test::ScriptedSlave d;
    MakeMax1617(d, 0x01, 0);
    d.bytes[0x00] = 20;
    d.bytes[0x01] = 0xE2;
    h.s.machine->smbus.Attach(0x2A, &d);
    h.Start();
    ScanMax1617Sensors(*h.s);
    // Sets the count behind the scan's back while the type stays that of an LM83. The count is
    // looked at before the channel, so channel 3 reads command 1 instead of 0x31, and 0xE2 gives
    // -30 for both channels. With 4 channels again, channel 0 returns to command 0 and reads 20.
    h.s->addOns.Max1617Channels = 1;
    EXPECT_EQ(ReadMax1617Temperature(*h.s, 4, 0), -30);
    EXPECT_EQ(ReadMax1617Temperature(*h.s, 4, 3), -30);
    h.s->addOns.Max1617Channels = 4;
    EXPECT_EQ(ReadMax1617Temperature(*h.s, 4, 0), 20);
}

// Start is not called here, so no host has been discovered. Both scans must then return quietly
// and leave their masks at 0.
TEST(AddOnScans, NothingWithoutAHost) {
    test::SimSystem s(R"({"name": "no host"})");
    test::ScriptedSlave lm75;
    MakeLm75(lm75);
    ScanLm75Sensors(*s);
    ScanMax1617Sensors(*s);
    EXPECT_EQ(s->addOns.Lm75Mask, 0);
    EXPECT_EQ(s->addOns.Max1617Mask, 0);
    EXPECT_EQ(AnyLm75(*s), 0);
    EXPECT_EQ(AnyMax1617(*s), 0);
}

// Address 0x4C belongs to both scans, so the alias test has to keep the second from claiming the
// same chip.
TEST(AddOnScans, AnLm75At4CIsFoundByTheLm75ScanAlone) {
    OnHost h;
    test::ScriptedSlave d;
    // A real LM75's registers repeat every 8 commands (4 to 7 repeat the last answer,
    // here the temperature).
    for (int c = 0; c < 256; ++c) {
        // The low three bits choose the register, so 0x02, 0x0A, 0x12 and 0x1A all answer 0x4B.
        // That is the repetition the MAX1617 scan refuses, while the LM75 scan needs it at 9 to
        // 11.
        const int reg = c & 7;
        d.bytes[c] = reg == 1 ? 0x00 : reg == 2 ? 0x4B : reg == 3 ? 0x50 : 0x19;
        d.words[c] = reg == 1 ? 0x0000 : reg == 2 ? 0x4B00 : reg == 3 ? 0x5000 : 0x1900;
    }
    h.s.machine->smbus.Attach(0x4C, &d);
    h.Start();
    ScanLm75Sensors(*h.s);
    ScanMax1617Sensors(*h.s);
    EXPECT_EQ(h.s->addOns.Lm75Mask, 1 << 4);
    EXPECT_EQ(h.s->addOns.Max1617Mask, 0);
    // Bit 4 becomes 0x48 + 4, which is 4Ch. The exact match also rules out a second entry for the
    // same chip.
    EXPECT_EQ(SensorInfoText(*h.s), "LM75 SMBus address 4Ch\n");
}

}  // namespace
}  // namespace kelvora
