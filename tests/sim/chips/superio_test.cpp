/*
 * Loads small boards from JSON text and checks the modelled Super I/O parts mostly through port
 * reads and writes. The index and data port pair leads to the configuration registers, where a
 * logical device is selected and its base address read or changed; that base leads to the monitor
 * registers in I/O space. The PC87366 tests go on through channel windows, where the channel must
 * be selected before it is read. The SMSC tests must enter the key state before using the
 * configuration registers. The last test loads faulty boards and checks the error text.
 */
#include <gtest/gtest.h>

#include "sim/chips/chip_fixture.h"
#include "support/test_names.h"

namespace kelvora::test {
namespace {

using sim::Machine;

// Sets the index and reads the data port beside it. If the part does not answer, as an SMSC part
// outside its key state, the result is 0xFF rather than an error, so callers compare against that.
uint8_t SioRead(Machine& m, uint16_t port, uint8_t reg) {
    m.ports.Out8(port, reg);
    return m.ports.In8(static_cast<uint16_t>(port + 1));
}

void SioWrite(Machine& m, uint16_t port, uint8_t reg, uint8_t value) {
    m.ports.Out8(port, reg);
    m.ports.Out8(static_cast<uint16_t>(port + 1), value);
}

// Register 0x07 selects the logical device and keeps it selected after the call, so later writes
// to 0x30, 0x60 or 0x61 act on that device. The base is two bytes, high one first: 0x0E and 0x10
// give 0x0E10.
uint16_t DeviceBase(Machine& m, uint16_t port, uint8_t device) {
    SioWrite(m, port, 0x07, device);
    return static_cast<uint16_t>(SioRead(m, port, 0x60) << 8 | SioRead(m, port, 0x61));
}

// Reads channel `ch` of a PC87366 block through its window: offset 9 selects, 0x0B reads.
uint8_t ChannelReading(Machine& m, uint16_t block, uint8_t ch) {
    m.ports.Out8(static_cast<uint16_t>(block + 0x09), ch);
    return m.ports.In8(static_cast<uint16_t>(block + 0x0B));
}

// Mixes physical inputs, which the model converts to register values, with raw register values.
// Fan 3 has no input, and temperature channel 1 is given directly as the reading 0xF6, so the
// tests cover both ways of filling a register.
const char* kPc87366 = R"({"superio": [{"port": "0x4E", "chip": "PC87366", "id": "sio",
    "blocks": {"fan": {"base": "0x0E00", "registers": {"0x08": "0x41"}},
               "voltage": {"base": "0x0E10", "channels": {"3": {"0x0C": "0x99"}}},
               "temperature": {"base": "0x0E20", "channels": {"1": {"0x0B": "0xF6"}}}},
    "inputs": {"in2": 1.75, "in6": -12.0, "temp1": 41.4, "fan1": 3000, "fan2": 1500,
               "thermistor2": -5}}]})";

// No configuration key: the SID and the three monitor devices' bases answer at once.
TEST(Pc87366, IdentifiesAndGivesTheMonitorBlockBases) {
    auto m = sim::LoadBoardText(kPc87366, "test");
    EXPECT_EQ(SioRead(*m, 0x4E, 0x20), 0xE9);
    EXPECT_EQ(SioRead(*m, 0x4E, 0x27), 0x01);
    EXPECT_EQ(DeviceBase(*m, 0x4E, 0x09), 0x0E00);
    EXPECT_EQ(DeviceBase(*m, 0x4E, 0x0D), 0x0E10);
    EXPECT_EQ(DeviceBase(*m, 0x4E, 0x0E), 0x0E20);
    SioWrite(*m, 0x4E, 0x20, 0x00);
    EXPECT_EQ(SioRead(*m, 0x4E, 0x20), 0xE9) << "the SID is read-only";
    EXPECT_EQ(m->ports.In8(0x2F), 0xFF) << "nothing at the other configuration port";
}

struct ChannelCase {
    uint16_t block;
    uint8_t channel;
    uint8_t offset;
    uint8_t value;
};

// Each channel has its own window; the readout's slots come from these channels.
TEST(Pc87366, ChannelWindowsHoldEachChannelsRegisters) {
    auto m = sim::LoadBoardText(kPc87366, "test");
    const ChannelCase cases[] = {
        {.block = 0x0E10,
         .channel = 2,
         .offset = 0x0B,
         .value = 76},  // 1.75 V / (1.235 x 0.018662109375)
        {.block = 0x0E10,
         .channel = 6,
         .offset = 0x0B,
         .value = 223},  // (3.3 - -12) / (1.235 x 0.0555078125)
        {.block = 0x0E10,
         .channel = 12,
         .offset = 0x0B,
         .value = 0xFB},  // thermistor 2: -5 degrees
        {.block = 0x0E10,
         .channel = 3,
         .offset = 0x0C,
         .value = 0x99},  // a limit given for channel 3 only
        {.block = 0x0E10, .channel = 4, .offset = 0x0C, .value = 0xFF},
        {.block = 0x0E20, .channel = 0, .offset = 0x0B, .value = 41},    // diode 1 in degrees
        {.block = 0x0E20, .channel = 1, .offset = 0x0B, .value = 0xF6},  // -10 degrees, given raw
        {.block = 0x0E20,
         .channel = 3,
         .offset = 0x0B,
         .value = 0xFF},  // no fourth temperature channel
        {.block = 0x0E10,
         .channel = 14,
         .offset = 0x0B,
         .value = 0xFF},  // no fifteenth voltage channel
    };
    for (const ChannelCase& c : cases) {
        m->ports.Out8(static_cast<uint16_t>(c.block + 0x09), c.channel);
        EXPECT_EQ(m->ports.In8(static_cast<uint16_t>(c.block + c.offset)), c.value)
            << "block 0x" << std::hex << c.block << " channel " << std::dec << int(c.channel)
            << " offset 0x" << std::hex << int(c.offset);
    }
    // A window write lands in the selected channel only; the reading is read-only.
    m->ports.Out8(0x0E19, 5);
    // 0x0E19 is the voltage block's select register; 0x0E1C and 0x0E1B are offsets 0x0C and 0x0B
    // of the channel it selected, now 5. The limit 0x12 must be kept and the 0x00 written to the
    // reading dropped.
    m->ports.Out8(0x0E1C, 0x12);
    m->ports.Out8(0x0E1B, 0x00);
    m->ports.Out8(0x0E19, 6);
    EXPECT_EQ(m->ports.In8(0x0E1C), 0xFF);
    m->ports.Out8(0x0E19, 5);
    EXPECT_EQ(m->ports.In8(0x0E1C), 0x12);
    EXPECT_EQ(ChannelReading(*m, 0x0E10, 2), 76);
    EXPECT_NE(ChannelReading(*m, 0x0E10, 5), 0x00);
}

// Fan counts at offsets 7, 10, 13 use the divisor in bits 5-6 of offsets 8, 11, 14.
TEST(Pc87366, FanCountsFollowTheirDivisors) {
    auto m = sim::LoadBoardText(kPc87366, "test");
    // The two divisor bits hold an exponent: 0x41 has 2 in bits 5-6, so the divisor is 4; 0x21 has
    // 1, so 2. 0x61 below has 3, so 8, and 480000 / (1500 x 8) = 40.
    EXPECT_EQ(m->ports.In8(0x0E07), 40);    // 480000 / (3000 x 4): 0x41 holds divisor 4
    EXPECT_EQ(m->ports.In8(0x0E0A), 160);   // 480000 / (1500 x 2): the BIOS default 0x21
    EXPECT_EQ(m->ports.In8(0x0E0D), 0xFF);  // no fan 3
    m->ports.Out8(0x0E0B, 0x61);            // fan 2 divisor 8
    EXPECT_EQ(m->ports.In8(0x0E0A), 40);
    m->ports.Out8(0x0E0A, 0x12);
    EXPECT_EQ(m->ports.In8(0x0E0A), 40) << "the count is read-only";
}

TEST(Pc87366, BlocksMoveAndStopWithTheirLogicalDevices) {
    auto m = sim::LoadBoardText(kPc87366, "test");
    SioWrite(*m, 0x4E, 0x07, 0x09);
    // The base is written a byte at a time to the device selected through 0x07. With 0x0F00 in
    // place, the fan count moves from 0x0E07 to 0x0F07 and the old port falls back to 0xFF.
    SioWrite(*m, 0x4E, 0x60, 0x0F);
    SioWrite(*m, 0x4E, 0x61, 0x00);
    EXPECT_EQ(m->ports.In8(0x0E07), 0xFF);
    EXPECT_EQ(m->ports.In8(0x0F07), 40);
    SioWrite(*m, 0x4E, 0x30, 0x00);  // deactivate
    EXPECT_EQ(m->ports.In8(0x0F07), 0xFF);
    EXPECT_EQ(ChannelReading(*m, 0x0E20, 0), 41) << "the other blocks stay";
}

struct SmscCase {
    const char* chip;
    uint8_t deviceId;
    unsigned fans;
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const SmscCase& c, std::ostream* os) {
    *os << c.chip;
}

class SmscParts : public ::testing::TestWithParam<SmscCase> {};

// The fan2 input is added just for parts with two fans, because a board that names an input the
// part lacks is refused with an error, as the LPC47S42x case in the error test shows.
std::string SmscBoard(const SmscCase& c) {
    return std::string(R"({"superio": [{"port": "0x2E", "chip": ")") + c.chip +
           R"(", "id": "sio", "runtime": {"base": "0x0680", "registers": {"0x5B": 7}},
           "inputs": {"fan1": 2000)" +
           (c.fans == 2 ? R"(, "fan2": 4000)" : "") + "}}]}";
}

// The configuration registers answer only between the key 0x55 and 0xAA.
TEST_P(SmscParts, ConfigurationAnswersOnlyInsideTheKeySequence) {
    const SmscCase& c = GetParam();
    auto m = sim::LoadBoardText(SmscBoard(c), "test");
    EXPECT_EQ(SioRead(*m, 0x2E, 0x20), 0xFF) << "read without the key";
    m->ports.Out8(0x2E, 0x55);
    EXPECT_EQ(SioRead(*m, 0x2E, 0x20), c.deviceId);
    EXPECT_EQ(DeviceBase(*m, 0x2E, 0x0A), 0x0680);
    m->ports.Out8(0x2E, 0xAA);
    EXPECT_EQ(SioRead(*m, 0x2E, 0x20), 0xFF) << "read after 0xAA";
    // This write comes after 0xAA, so it must be lost. DeviceBase left 0x0A in register 0x07,
    // which is the value that must still be there once the key is given again.
    SioWrite(*m, 0x2E, 0x07, 0x00);
    m->ports.Out8(0x2E, 0x55);
    EXPECT_EQ(SioRead(*m, 0x2E, 0x07), 0x0A) << "a write outside the state changed a register";
    m->ports.Out8(0x2E, 0xAA);
}

// Runtime registers 0x59/0x5A count fans with the divisors of 0x58, 983000 clock.
TEST_P(SmscParts, RuntimeBlockCountsFans) {
    const SmscCase& c = GetParam();
    auto m = sim::LoadBoardText(SmscBoard(c), "test");
    // 0x50 holds exponent 1 in bits 4-5 for fan 1 and in bits 6-7 for fan 2, so both divisors are
    // 2. Writing 0x90 raises the second exponent to 2, and 983000 / (4000 x 4) gives 61.
    EXPECT_EQ(m->ports.In8(0x0680 + 0x58), 0x50);
    EXPECT_EQ(m->ports.In8(0x0680 + 0x59), 246);  // 983000 / (2000 x 2)
    EXPECT_EQ(m->ports.In8(0x0680 + 0x5A), c.fans == 2 ? 123 : 0xFF);
    EXPECT_EQ(m->ports.In8(0x0680 + 0x5B), 7);
    m->ports.Out8(0x0680 + 0x58, 0x90);  // fan 1 divisor 2, fan 2 divisor 4
    EXPECT_EQ(m->ports.In8(0x0680 + 0x5A), c.fans == 2 ? 61 : 0xFF);
    // SetInput reports whether the part has that input, so the one-fan part must return false. Fan
    // 1 is left alone, which is why its count is still 246 after the move below.
    EXPECT_EQ(ChipNamed(*m, "sio").SetInput("fan2", 1000), c.fans == 2);
    // The block moves with logical device 0x0A's base.
    m->ports.Out8(0x2E, 0x55);
    SioWrite(*m, 0x2E, 0x07, 0x0A);
    SioWrite(*m, 0x2E, 0x60, 0x09);
    SioWrite(*m, 0x2E, 0x61, 0x00);
    m->ports.Out8(0x2E, 0xAA);
    EXPECT_EQ(m->ports.In8(0x0680 + 0x59), 0xFF);
    EXPECT_EQ(m->ports.In8(0x0900 + 0x59), 246);
}

INSTANTIATE_TEST_SUITE_P(Chips, SmscParts,
                         ::testing::Values(SmscCase{"LPC47B27x", 0x51, 2},
                                           SmscCase{"LPC47B37x", 0x52, 2},
                                           SmscCase{"LPC47M10x", 0x59, 2},
                                           SmscCase{"LPC47M14x", 0x5F, 2},
                                           SmscCase{"LPC47S42x", 0x57, 1}),
                         test::NameFrom<&SmscCase::chip>());

struct ErrorCase {
    const char* board;
    const char* message;
};

TEST(SuperIoBoards, ErrorsNameTheFault) {
    const ErrorCase cases[] = {
        {R"({"superio": [{"port": "0x3F0", "chip": "PC87366"}]})", "0x2E or 0x4E"},
        {R"({"superio": [{"port": "0x2E", "chip": "PC87366", "blocks": {"fan": {"base": "0x681"}}}]})",
         "multiple of 16"},
        {R"({"superio": [{"port": "0x2E", "chip": "PC87366", "blocks": {"voltage": {"channels": {"3": {"0x05": 1}}}}}]})",
         "has no register 0x05"},
        {R"({"superio": [{"port": "0x2E", "chip": "PC87366", "blocks": {"voltage": {"channels": {"14": {"0x0B": 1}}}}}]})",
         "has no register 0x0B"},
        {R"({"superio": [{"port": "0x2E", "chip": "PC87366", "blocks": {"gpio": {}}}]})",
         "unknown key \"gpio\""},
        {R"({"superio": [{"port": "0x2E", "chip": "PC87366", "inputs": {"in11": 1}}]})",
         "no input \"in11\""},
        {R"({"superio": [{"port": "0x2E", "chip": "LPC47S42x", "inputs": {"fan2": 1}}]})",
         "LPC47S42x has no input \"fan2\" (it has fan1)"},
        {R"({"superio": [{"port": "0x2E", "chip": "LPC47M10x", "runtime": {"base": "0x690"}}]})",
         "multiple of 0x80"},
        {R"({"superio": [{"port": "0x2E", "chip": "LPC47M10x", "runtime": {"registers": {"0x80": 1}}}]})",
         "not a register number"},
    };
    for (const ErrorCase& c : cases) {
        // Matching on part of the text leaves the rest of the message free to change. Two of the
        // bases fail on alignment: 0x681 is not a multiple of 16, and 0x690 lies between 0x680 and
        // 0x700.
        const std::string error = BoardErrorOf(c.board);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.board << "\n  gave: " << error;
    }
    const std::string error = SmbusErrorOf(R"([{"address": 45, "chip": "PC87366"}])");
    EXPECT_NE(error.find("PC87366 cannot sit on the SMBus"), std::string::npos) << error;
}

}  // namespace
}  // namespace kelvora::test
