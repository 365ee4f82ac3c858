/*
 * Checks simulated SMBus temperature sensors through the byte and word reads a detection scan
 * would make. The tests build a machine from a JSON device list, drive inputs through the chip
 * model or registers through bus writes, and compare what the bus then returns. Three predicates
 * at the top restate the acceptance rules of two scans: the LM75 must meet its own and fail the
 * other scan's first test, and the MAX1617-class parts the reverse. Sensors keep state between
 * accesses, so the order of steps within a test matters. The last test feeds in bad device lists
 * and matches the error text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/chips/chip_fixture.h"
#include "support/test_names.h"
#include "support/typed_lists.h"

namespace kelvora::test {
namespace {

using sim::Machine;

// The two alias tests the MAX1617-class scan applies to a device that answers.
bool AliasTestOnePasses(Machine& m, uint8_t a) {
    const uint8_t v = ReadByteAt(m, a, 0x02);
    // These are 0x02 plus 8, 16 and 24. A part that repeats every 8 commands returns the same byte
    // at all of them and fails; one differing byte is enough to pass.
    for (uint8_t cmd : test::Bytes{0x0A, 0x12, 0x1A}) {
        if (ReadByteAt(m, a, cmd) != v)
            return true;
    }
    return false;
}

// Rejects only a part that repeats 0x05 at every step of 0x40 while showing a different value at
// both 0x25 and 0x65. A single mismatch in the loop accepts at once.
bool AliasTestTwoAccepts(Machine& m, uint8_t a) {
    const uint8_t v = ReadByteAt(m, a, 0x05);
    for (uint8_t cmd : test::Bytes{0x45, 0x85, 0xC5}) {
        if (ReadByteAt(m, a, cmd) != v)
            return true;
    }
    return ReadByteAt(m, a, 0x25) == v || ReadByteAt(m, a, 0x65) == v;
}

// The LM75 scan's acceptance rule.
bool Lm75TestPasses(Machine& m, uint8_t a) {
    const uint16_t h1 = ReadWordAt(m, a, 2), o1 = ReadWordAt(m, a, 3);
    // Commands 9, 10 and 11 are 1, 2 and 3 plus 8. The final h1 != o1 keeps out a device that
    // answers the same word everywhere, which would meet the other comparisons trivially.
    return ReadByteAt(m, a, 1) == ReadByteAt(m, a, 9) && h1 == ReadWordAt(m, a, 10) &&
           o1 == ReadWordAt(m, a, 11) && h1 != o1;
}

// The LM75's register file repeats every 8 commands; pointers 4 to 7 name no register
// and answer again what the last read returned.
TEST(Lm75, RegistersRepeatEveryEightCommands) {
    auto m = SmbusMachine(R"([{"address": "0x4C", "chip": "LM75", "inputs": {"temp": 25.5}}])");
    EXPECT_EQ(ReadWordAt(*m, 0x4C, 0), 0x1980);
    EXPECT_EQ(ReadWordAt(*m, 0x4C, 2), 0x4B00);  // power-on hysteresis 75 degrees
    EXPECT_EQ(ReadWordAt(*m, 0x4C, 3), 0x5000);  // power-on limit 80 degrees
    // Masked with 7 these give 0, 1, 2, 3, 2, 0 and 3, so none of them reaches pointers 4 to 7,
    // whose answer depends on the previous read.
    for (unsigned cmd : {8u, 9u, 10u, 11u, 0x42u, 0xF8u, 0xFBu}) {
        const auto c = static_cast<uint8_t>(cmd);
        const auto aliased = static_cast<uint8_t>(c & 7);
        EXPECT_EQ(ReadWordAt(*m, 0x4C, c), ReadWordAt(*m, 0x4C, aliased)) << cmd;
        EXPECT_EQ(ReadByteAt(*m, 0x4C, c), ReadByteAt(*m, 0x4C, aliased)) << cmd;
    }
    // Neighbouring registers in this order hold different words (0x4B00, 0x5000, 0x1980), so an
    // answer left over from the previous round would be noticed.
    for (const uint8_t reg : test::Bytes{0x02, 0x03, 0x00}) {
        // This read must come first: it sets the word that the pointers without a register repeat
        // below.
        const uint16_t word = ReadWordAt(*m, 0x4C, reg);
        for (const uint8_t none : test::Bytes{0x04, 0x07, 0x0C, 0xFF})
            EXPECT_EQ(ReadWordAt(*m, 0x4C, none), word) << int{reg} << " then " << int{none};
        // A byte read at such a pointer gives the high byte of the remembered word, for example
        // 0x4B after 0x4B00.
        EXPECT_EQ(ReadByteAt(*m, 0x4C, 0x05), word >> 8) << int{reg};
    }
    ASSERT_TRUE(m->smbus.At(0x4C)->WriteByte(0x04, 0x7F));  // no register: nothing changes
    EXPECT_EQ(ReadWordAt(*m, 0x4C, 2), 0x4B00);
    EXPECT_EQ(ReadByteAt(*m, 0x4C, 1), 0x00);
    EXPECT_EQ(ReadByteAt(*m, 0x4C, 0), 0x19) << "a byte read gives the first byte";
    ASSERT_TRUE(m->smbus.At(0x4C)->WriteByte(9, 0x1A));
    EXPECT_EQ(ReadByteAt(*m, 0x4C, 1), 0x1A) << "command 9 writes the configuration";
    // The configuration is one byte wide, so a word read returns it in both halves.
    EXPECT_EQ(ReadWordAt(*m, 0x4C, 1), 0x1A1A);
    // Command 0x0B masks to register 3. The low seven bits are not stored, which turns 0x55FF into
    // 0x5580.
    ASSERT_TRUE(m->smbus.At(0x4C)->WriteWord(0x0B, 0x55FF));
    EXPECT_EQ(ReadWordAt(*m, 0x4C, 3), 0x5580) << "nine significant bits";
    EXPECT_TRUE(Lm75TestPasses(*m, 0x4C));
    // The same repetition makes the MAX1617-class scan's first test reject it.
    EXPECT_FALSE(AliasTestOnePasses(*m, 0x4C));
}

TEST(Lm75, TemperaturesAreNineBitWords) {
    // Words count 1/256 degree in steps of 0x80, half a degree. 25.3 goes to the nearest half,
    // 25.5, hence 0x1980. The last two rows show the range limits: 125.7 reads as 125 (0x7D00) and
    // -60 as -55 (0xC900).
    const struct {
        double degrees;
        uint16_t word;
    } cases[] = {{25.5, 0x1980}, {-0.5, 0xFF80},  {-25.0, 0xE700}, {25.3, 0x1980},
                 {0.0, 0x0000},  {125.7, 0x7D00}, {-60.0, 0xC900}};
    auto m = SmbusMachine(R"([{"address": "0x48", "chip": "LM75", "id": "t"}])");
    EXPECT_EQ(ReadWordAt(*m, 0x48, 0), 0x1E00) << "30 degrees unless the board says";
    for (const auto& c : cases) {
        ASSERT_TRUE(ChipNamed(*m, "t").SetInput("temp", c.degrees));
        EXPECT_EQ(ReadWordAt(*m, 0x48, 0), c.word) << c.degrees;
    }
}

// Bit 0 of the configuration, preset to 1 here, stops conversions. The new input must not reach
// register 0 until the bit is cleared.
TEST(Lm75, ShutdownHoldsTheLastConversion) {
    auto m = SmbusMachine(R"([{"address": "0x48", "chip": "LM75", "id": "t",
                               "registers": {"1": 1, "0": "0x1900"}}])");
    ChipNamed(*m, "t").SetInput("temp", 50.0);
    EXPECT_EQ(ReadWordAt(*m, 0x48, 0), 0x1900);
    // Leaving shutdown is enough to show the 50 degrees given earlier (0x32 in the high byte); the
    // input is not set a second time.
    ASSERT_TRUE(m->smbus.At(0x48)->WriteByte(1, 0));
    EXPECT_EQ(ReadWordAt(*m, 0x48, 0), 0x3200);
}

struct PartCase {
    const char* chip;
    uint8_t manufacturer, device;                           // as commands 0xFE and 0xFF read
    // The test sets the channels in list order, with a temperature that depends on the position.
    std::vector<std::pair<const char*, uint8_t>> channels;  // input name, command
    bool zeroAt04;  // command 0x04 reads 0: the LM84's company ID, which the LM83 keeps too
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const PartCase& c, std::ostream* os) {
    *os << c.chip;
}

class Max1617Parts : public ::testing::TestWithParam<PartCase> {};

// Each part passes both alias tests, shows its identification bytes, and reads its
// channels at the commands the readout uses.
TEST_P(Max1617Parts, IdentifyPassTheAliasTestsAndReadTheirChannels) {
    const PartCase& c = GetParam();
    auto m = SmbusMachine(std::string(R"([{"address": "0x18", "chip": ")") + c.chip +
                          R"(", "id": "s"}])");
    sim::ChipModel& chip = ChipNamed(*m, "s");
    EXPECT_TRUE(AliasTestOnePasses(*m, 0x18));
    EXPECT_TRUE(AliasTestTwoAccepts(*m, 0x18));
    EXPECT_FALSE(Lm75TestPasses(*m, 0x18));
    EXPECT_EQ(ReadByteAt(*m, 0x18, 0xFE), c.manufacturer);
    EXPECT_EQ(ReadByteAt(*m, 0x18, 0xFF), c.device);
    // Successive channels get -10, 15, 40, 65 and 90: all different, so a read from the wrong
    // channel fails, and all within a signed byte.
    int degrees = -10;
    for (const auto& [name, command] : c.channels) {
        ASSERT_TRUE(chip.SetInput(name, degrees)) << name;
        // The register holds two's complement. Without the cast -10 would come back as 246.
        EXPECT_EQ(static_cast<int8_t>(ReadByteAt(*m, 0x18, command)), degrees) << name;
        degrees += 25;
    }
    // No row lists an input of this name, so the model has to refuse it.
    EXPECT_FALSE(chip.SetInput("remote9", 1));
    // What the scan writes: configuration 0, conversion rate 2; then command 0x04.
    ASSERT_TRUE(m->smbus.At(0x18)->WriteByte(0x09, 0x00));
    ASSERT_TRUE(m->smbus.At(0x18)->WriteByte(0x0A, 0x02));
    // Two conditions are compared, so a row with zeroAt04 false demands a non-zero byte after the
    // rate write, while the LM83 and LM84 must still read 0.
    EXPECT_EQ(ReadByteAt(*m, 0x18, 0x04) == 0, c.zeroAt04);
}

// Shared by the parts with one local and one remote channel. It is defined ahead of the
// instantiation that copies it.
const std::vector<std::pair<const char*, uint8_t>> kTwo = {{"local", 0x00}, {"remote", 0x01}};

// Commands are given per part because they do not always run on: the LM83 has its second and third
// remote channels at 0x30 and 0x31, and the MAX1618 has no local channel.
INSTANTIATE_TEST_SUITE_P(
    Chips, Max1617Parts,
    ::testing::Values(
        PartCase{"MAX1617", 0xFF, 0xFF, kTwo, false}, PartCase{"MAX1617A", 0x4D, 0x01, kTwo, false},
        PartCase{"ADM1021", 0x41, 0x03, kTwo, false}, PartCase{"ADM1023", 0x41, 0x30, kTwo, false},
        PartCase{"GL523SM", 0x23, 0x00, kTwo, false}, PartCase{"THMC10", 0x49, 0x00, kTwo, false},
        PartCase{"LM83",
                 0x01,
                 0x03,
                 {{"local", 0x00}, {"remote1", 0x01}, {"remote2", 0x30}, {"remote3", 0x31}},
                 true},
        PartCase{"LM84", 0x01, 0x00, kTwo, true},
        PartCase{"MAX1618", 0x4D, 0x02, {{"remote", 0x01}}, false},
        PartCase{"MAX1619", 0x4D, 0x04, kTwo, false},
        PartCase{"MAX1668",
                 0x4D,
                 0x03,
                 {{"local", 0}, {"remote1", 1}, {"remote2", 2}, {"remote3", 3}, {"remote4", 4}},
                 false},
        PartCase{"MAX1805", 0x4D, 0x05, {{"local", 0}, {"remote1", 1}, {"remote2", 2}}, false}),
    test::NameFrom<&PartCase::chip>());

// Limits are read and written at different commands; a write to a read command or
// to a command the part lacks changes nothing.
TEST(Max1617Class, WriteCommandsLandInTheirReadRegisters) {
    // The test writes 0x42 in every row, so an expected 0x42 means the write landed. Any other
    // value is what the register held before: a MAX1617A ignores a write to its read command 0x05
    // and keeps 0x7F.
    const struct {
        const char* chip;
        uint8_t write, read;
        uint8_t expected;
    } cases[] = {
        {"MAX1617A", 0x0B, 0x05, 0x42}, {"MAX1617A", 0x0E, 0x08, 0x42},
        {"MAX1617A", 0x05, 0x05, 0x7F}, {"MAX1617A", 0x20, 0x20, 0xFF},
        {"LM83", 0x0D, 0x07, 0x42},     {"LM83", 0x5A, 0x42, 0x42},
        {"MAX1668", 0x12, 0x07, 0x42},  {"MAX1668", 0x15, 0x0A, 0x42},
        {"MAX1668", 0x09, 0x09, 0xC9},  {"LM84", 0x0A, 0x04, 0x00},
    };
    for (const auto& c : cases) {
        auto m = SmbusMachine(std::string(R"([{"address": "0x4E", "chip": ")") + c.chip + R"("}])");
        ASSERT_TRUE(m->smbus.At(0x4E)->WriteByte(c.write, 0x42));
        EXPECT_EQ(ReadByteAt(*m, 0x4E, c.read), c.expected)
            << c.chip << " write 0x" << std::hex << int(c.write);
    }
}

// Parts whose unimplemented commands read 0 alias at none of the first test's
// commands and are rejected unless their status byte is non-zero.
TEST(Max1617Class, UndefinedReadsDecideTheFirstAliasTest) {
    // With undefined reads of 0, a status of 0 matches all three alias commands and the part
    // fails; presetting status 4 breaks the match. The MAX1668 passes regardless because 0x0A is a
    // readable register on it.
    const struct {
        const char* entry;
        bool passes;
    } cases[] = {
        {R"({"address": "0x18", "chip": "LM83", "undefined_reads": 0})", false},
        {R"({"address": "0x18", "chip": "LM83", "undefined_reads": 0, "registers": {"0x02": 4}})",
         true},
        {R"({"address": "0x18", "chip": "MAX1617A", "undefined_reads": 0})", false},
        {R"({"address": "0x18", "chip": "MAX1668", "undefined_reads": 0})", true},
        {R"({"address": "0x18", "chip": "LM83", "undefined_reads": "0xFF"})", true},
    };
    for (const auto& c : cases) {
        auto m = SmbusMachine(std::string("[") + c.entry + "]");
        EXPECT_EQ(AliasTestOnePasses(*m, 0x18), c.passes) << c.entry;
    }
}

TEST(AddonSensorBoards, ErrorsNameTheFault) {
    const struct {
        const char* entries;
        const char* message;
    } cases[] = {
        {R"([{"address": "0x30", "chip": "LM75"}])", "an LM75 answers at 0x48 to 0x4F"},
        {R"([{"address": "0x48", "chip": "LM75", "registers": {"1": "0x1FF"}}])",
         "no register 0x01 that takes 0x1FF"},
        {R"([{"address": "0x48", "chip": "LM75", "registers": {"4": 0}}])",
         "not a register number"},
        {R"([{"address": "0x18", "chip": "MAX1617A", "inputs": {"remote2": 1}}])",
         "MAX1617A has no input \"remote2\" (it has local, remote)"},
        {R"([{"address": "0x18", "chip": "MAX1668", "registers": {"0x30": 1}}])",
         "MAX1668 has no register 0x30"},
        {R"([{"address": "0x18", "chip": "MAX1617"}, {"address": "0x18", "chip": "LM83"}])",
         "two SMBus devices at the same address"},
        {R"([{"address": "0x18", "chip": "LM86"}])", "unknown chip \"LM86\""},
    };
    for (const auto& c : cases) {
        // SmbusErrorOf gives an empty string when nothing is thrown, so a list that is wrongly
        // accepted fails the search too.
        const std::string error = SmbusErrorOf(c.entries);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.entries << "\n  gave: " << error;
    }
}

}  // namespace
}  // namespace kelvora::test
