/*
 * Checks hardware monitors that sit inside PCI bridge functions. Most tests compose a board as
 * JSON, load it whole, and read the monitor through I/O ports, where the SiS parts use an index
 * and data pair and the VIA part gives each register its own port. The tests cover moving and
 * disabling the port window, the SiS index mirror, conversion of physical inputs to counts, fan
 * divisors, the VIA part on the SMBus, and rejected boards. The SiS index survives between
 * accesses, so code that uses the data port directly has to set it first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sim/chips/chip_fixture.h"
#include "support/test_names.h"
#include "support/typed_lists.h"

namespace kelvora::test {
namespace {

using sim::Machine;
using sim::PciSlot;

// These must agree with the slots written in the board texts below, 00:01.0 and 00:07.4.
constexpr PciSlot kSisSlot{0, 1, 0};
constexpr PciSlot kViaSlot{0, 7, 4};

// monitorKeys is pasted in right after the id, so it is either empty or starts with a comma. The
// closing brackets end the monitor, the PCI entry, the list and the board.
std::string SisBoard(const char* chip, const std::string& monitorKeys) {
    // The revision has to suit the chip: the loader takes a SiS5595B only from 0xB0 upwards and a
    // SiS5595 only below that.
    const bool b = std::string(chip) == "SiS5595B";
    return std::string(R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": ")") +
           (b ? "0xB1" : "0x01") + R"(", "monitor": {"chip": ")" + chip + R"(", "id": "mon")" +
           monitorKeys + "}}]}";
}

// Follows the same rule for monitorKeys as SisBoard. No revision is needed for this chip.
std::string ViaBoard(const std::string& monitorKeys) {
    return R"({"pci": [{"slot": "00:07.4", "id": "1106:3057",
        "monitor": {"chip": "VT82C686A", "id": "mon")" +
           monitorKeys + "}}]}";
}

// Selects the register at base + 5 and reads it at base + 6. The index stays on reg afterwards,
// which matters to tests that go on to use the ports themselves.
uint8_t SisRegister(Machine& m, uint16_t base, uint8_t reg) {
    m.ports.Out8(static_cast<uint16_t>(base + 5), reg);
    return m.ports.In8(static_cast<uint16_t>(base + 6));
}

// One port per register, with no index to set and nothing left behind.
uint8_t ViaRegister(Machine& m, uint16_t base, uint8_t reg) {
    return m.ports.In8(static_cast<uint16_t>(base + reg));
}

struct WindowCase {
    const char* name;
    // Has to load with the window disabled and placed at firstBase, as the test starts by checking
    // that nothing answers there.
    std::string board;
    PciSlot slot;
    // Offsets in the PCI configuration space of the function at slot.
    uint8_t baseReg, enableReg;
    uint32_t enableBit;
    uint16_t firstBase, secondBase;
    // Takes machine, base and register, so one test body serves both the indexed and the flat
    // layout.
    std::function<uint8_t(Machine&, uint16_t, uint8_t)> read;
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class BridgeWindow : public ::testing::TestWithParam<WindowCase> {};

// The decode follows the enable bit and the base register as configuration writes
// change them; the power-on configuration register 0x40 (0x08) shows where it is.
TEST_P(BridgeWindow, FollowsEnableBitAndBaseLive) {
    const WindowCase& c = GetParam();
    auto m = sim::LoadBoardText(c.board, "test board");
    // An undecoded port reads 0xFF, which cannot be confused with the 0x08 expected once the
    // window is open.
    EXPECT_EQ(c.read(*m, c.firstBase, 0x40), 0xFF) << "decoded while disabled";

    // The bit is merged into the current value so that the other bits of the register are kept.
    m->pci.Write(c.slot, c.enableReg, m->pci.Read(c.slot, c.enableReg) | c.enableBit);
    EXPECT_EQ(c.read(*m, c.firstBase, 0x40), 0x08);

    // The base moves while decoding is on; the new window must answer without another write to the
    // enable register.
    m->pci.Write(c.slot, c.baseReg, c.secondBase);
    EXPECT_EQ(c.read(*m, c.firstBase, 0x40), 0xFF) << "old window still decoded";
    EXPECT_EQ(c.read(*m, c.secondBase, 0x40), 0x08);

    m->pci.Write(c.slot, c.enableReg, m->pci.Read(c.slot, c.enableReg) & ~c.enableBit);
    EXPECT_EQ(c.read(*m, c.secondBase, 0x40), 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, BridgeWindow,
    ::testing::Values(WindowCase{"SiS5595",
                                 SisBoard("SiS5595", R"(, "base": "0x290", "enabled": false)"),
                                 kSisSlot, 0x68, 0x78, 1u << 31, 0x290, 0x300, SisRegister},
                      WindowCase{"SiS5595B",
                                 SisBoard("SiS5595B", R"(, "base": "0x290", "enabled": false)"),
                                 kSisSlot, 0x68, 0x78, 1u << 31, 0x290, 0x300, SisRegister},
                      WindowCase{"VT82C686A", ViaBoard(R"(, "base": "0xE800")"), kViaSlot, 0x70,
                                 0x74, 1u, 0xE800, 0x6000, ViaRegister}),
    test::CaseName());

TEST(Via686aWindow, BaseRegisterKeepsItsHardwiredLowBits) {
    auto m = sim::LoadBoardText(ViaBoard(R"(, "base": "0xE800", "enabled": true)"), "test");
    EXPECT_EQ(m->pci.Read(kViaSlot, 0x70), 0xE801u);
    // Bits 6 to 0 of the write are dropped and bit 0 reads as 1, so 0x6042 comes back as 0x6001.
    m->pci.Write(kViaSlot, 0x70, 0x6042);
    EXPECT_EQ(m->pci.Read(kViaSlot, 0x70), 0x6001u);
    // The decode uses bits 15-7 only.
    EXPECT_EQ(ViaRegister(*m, 0x6000, 0x47), 0x50);
}

// Indexes 0x60 to 0x7F show registers 0x20 to 0x3F, and each data read through them moves the
// index on by one.
TEST(Sis5595Pair, MirrorAdvancesTheIndexAfterEachRead) {
    auto m =
        sim::LoadBoardText(SisBoard("SiS5595", R"(, "base": "0x290", "enabled": true)"), "test");
    uint8_t direct[11];
    for (int i = 0; i < 11; ++i)
        direct[i] = SisRegister(*m, 0x290, static_cast<uint8_t>(0x20 + i));
    // Set once for the whole loop. Eleven reads starting at 0x60 leave the index at 0x6B.
    m->ports.Out8(0x295, 0x60);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(m->ports.In8(0x296), direct[i]) << "register 0x" << std::hex << 0x20 + i;
    EXPECT_EQ(m->ports.In8(0x295), 0x6B);
    m->ports.Out8(0x295, 0x7F);
    EXPECT_EQ(m->ports.In8(0x296), SisRegister(*m, 0x290, 0x3F));
    // The comparison above left the index on 0x3F through SisRegister, so it is set again before
    // the wrap is tested.
    m->ports.Out8(0x295, 0x7F);
    // The value is not needed; the read is made for its effect on the index.
    m->ports.In8(0x296);
    EXPECT_EQ(m->ports.In8(0x295), 0x60) << "the mirror wraps within itself";
    // Without the mirror the index stays put.
    m->ports.Out8(0x295, 0x20);
    EXPECT_EQ(m->ports.In8(0x296), direct[0]);
    EXPECT_EQ(m->ports.In8(0x296), direct[0]);
}

// A chip name, its "inputs" object as JSON text, and the byte expected in one register.
struct InputCase {
    const char* board;
    const char* inputs;
    uint8_t reg;
    uint8_t raw;
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.board << " " << c.inputs;
}

class BridgeInputs : public ::testing::TestWithParam<InputCase> {};

// Physical inputs become the counts the parts latch; the program's conversions of
// those counts give the inputs back.
TEST_P(BridgeInputs, BecomeRawRegisterValues) {
    const InputCase& c = GetParam();
    const bool via = std::string(c.board) == "VT82C686A";
    // The window is enabled from the start because the result is read through the ports.
    const std::string keys = std::string(R"(, "enabled": true, "base": ")") +
                             (via ? "0xE800" : "0x290") + R"(", "inputs": )" + c.inputs;
    auto m = sim::LoadBoardText(via ? ViaBoard(keys) : SisBoard(c.board, keys), "test");
    const uint8_t raw = via ? ViaRegister(*m, 0xE800, c.reg) : SisRegister(*m, 0x290, c.reg);
    EXPECT_EQ(raw, c.raw);
}

// Counts are rounded to nearest: 12 / 0.064 is 187.5 and gives 188. A fan that is stopped, or
// whose count exceeds a byte, reads 0xFF: 1350000 / (100 x 2) is 6750. The VIA fan row follows the
// same formula, 1350000 / (4500 x 2) = 150. Chips recur in the table, so the row index goes into
// the test name to keep it unique.
INSTANTIATE_TEST_SUITE_P(
    Chips, BridgeInputs,
    ::testing::Values(
        InputCase{"SiS5595", R"({"in0": 12.0})", 0x20, 188},     // 12 / 0.064
        InputCase{"SiS5595", R"({"in1": 5.0})", 0x21, 186},      // 5 / 0.02688
        InputCase{"SiS5595", R"({"in3": 1.792})", 0x23, 0x70},   // 0x70 x 0.016
        InputCase{"SiS5595", R"({"temp": 35.5})", 0x27, 0xEC},   // (8792 + 140 x -20) / 168.7
        InputCase{"SiS5595B", R"({"temp": 35.5})", 0x24, 0xEC},  // the B wires it to input 4
        InputCase{"SiS5595", R"({"fan1": 3000})", 0x28, 225},    // 1350000 / (3000 x 2)
        InputCase{"SiS5595", R"({"fan2": 0})", 0x29, 0xFF},
        InputCase{"SiS5595", R"({"fan1": 100})", 0x28, 0xFF},  // too slow to count
        InputCase{"VT82C686A", R"({"in4": 12.0})", 0x26, 195},
        InputCase{"VT82C686A", R"({"in2": 3.3})", 0x24, 202},
        InputCase{"VT82C686A", R"({"temp1": 39.656})", 0x20, 0xA8},
        InputCase{"VT82C686A", R"({"temp2": 40.198})", 0x21, 0xA9},
        InputCase{"VT82C686A", R"({"temp3": 60.0})", 0x1F, 203},  // 203 x 0.924 - 127.33
        InputCase{"VT82C686A", R"({"fan2": 4500})", 0x2A, 150}),
    [](const auto& window) { return std::to_string(window.index) + "_" + window.param.board; });

// A divisor change rescales the latched count of a fan given in rpm; the VID bits
// of the divisor register are inputs and keep their value.
TEST(BridgeFans, DivisorWriteRescalesCountAndKeepsVid) {
    // In 0x55 the low four bits are the VID value 5, bits 5-4 hold the divisor of fan 1 and bits
    // 7-6 that of fan 2, both 01 for divisor 2.
    auto m = sim::LoadBoardText(
        SisBoard("SiS5595", R"(, "base": "0x290", "enabled": true, "registers": {"0x47": "0x55"},
                 "inputs": {"fan1": 3000, "fan2": 3000})"),
        "test");
    EXPECT_EQ(SisRegister(*m, 0x290, 0x28), 225);  // divisor 2
    // The read above left the index on 0x28, so register 0x47 must be selected again before the
    // write.
    m->ports.Out8(0x295, 0x47);
    m->ports.Out8(0x296, 0xB0);  // fan 1 divisor 8, fan 2 divisor 4
    // The divisor half comes from the write (0xB) and the VID half from before it (5).
    EXPECT_EQ(SisRegister(*m, 0x290, 0x47), 0xB5);
    // 225 x 2 / 8 is 56.25, stored as 56. For fan 2, 225 x 2 / 4 is 112.5, stored as 113.
    EXPECT_EQ(SisRegister(*m, 0x290, 0x28), 56);
    EXPECT_EQ(SisRegister(*m, 0x290, 0x29), 113);
    // A count given raw stays as given.
    ChipNamed(*m, "mon").SetRegister(0x28, 0x42);
    m->ports.Out8(0x295, 0x47);
    // Puts both divisors back to 2. A count derived from rpm would change here, but 0x42 was set
    // directly and has no speed to be recomputed from.
    m->ports.Out8(0x296, 0x50);
    EXPECT_EQ(SisRegister(*m, 0x290, 0x28), 0x42);
}

// On the SMBus the VIA monitor decodes seven command bits and its unimplemented
// registers read 0, so it passes the alias test of the detection's SMBus scan: 0x05
// repeats at 0x45, 0x85, 0xC5, register 0 keeps nothing written, and 0x22/0x23 differ
// from 0x02/0x03.
TEST(Via686aSmbus, AnswersTheAliasTestAndReadsAsThroughTheWindow) {
    auto m = SmbusMachine(R"([{"address": "0x2D", "chip": "VT82C686A", "id": "via"}])");
    // With seven bits decoded, 0x85 is 0x05 and 0xC5 is 0x45. Those two are distinct registers
    // that match because both read 0.
    for (uint8_t cmd : test::Bytes{0x45, 0x85, 0xC5})
        EXPECT_EQ(ReadByteAt(*m, 0x2D, cmd), ReadByteAt(*m, 0x2D, 0x05));
    // The write is acknowledged even though the value is discarded.
    ASSERT_TRUE(m->smbus.At(0x2D)->WriteByte(0x00, 0x01));
    EXPECT_EQ(ReadByteAt(*m, 0x2D, 0x00), 0x00);
    EXPECT_NE(ReadByteAt(*m, 0x2D, 0x22), ReadByteAt(*m, 0x2D, 0x02));
    EXPECT_NE(ReadByteAt(*m, 0x2D, 0x23), ReadByteAt(*m, 0x2D, 0x03));
    // 0xA6 without its top bit is 0x26.
    EXPECT_EQ(ReadByteAt(*m, 0x2D, 0xA6), ReadByteAt(*m, 0x2D, 0x26));
    EXPECT_EQ(ReadByteAt(*m, 0x2D, 0x26), 195);  // +12V of the default board
    ASSERT_TRUE(m->smbus.At(0x2D)->WriteByte(0x40, 0x01));
    EXPECT_EQ(ReadByteAt(*m, 0x2D, 0x40), 0x01);
    EXPECT_TRUE(ChipNamed(*m, "via").SetInput("temp3", 30.0));
    EXPECT_FALSE(ChipNamed(*m, "via").SetInput("temp4", 30.0));
    EXPECT_FALSE(ChipNamed(*m, "via").SetRegister(0x05, 1));
}

// Here the text is a whole board and is held as a string, since the helpers above return one. The
// anonymous namespace keeps this type apart from the ErrorCase of the SMBus and ISA entry tests.
struct ErrorCase {
    const char* name;
    std::string board;
    const char* message;
};

// The case as a failure message shows it: its name, not the object's bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class BridgeBoardErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BridgeBoardErrors, NameTheFault) {
    // An empty result means the board loaded, and the search below then fails as it should.
    const std::string error = BoardErrorOf(GetParam().board);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Several rows sit just past a limit: revision 0xB0 is the first one refused for a SiS5595,
// register 0x80 the first beyond the VIA window, and base 0xE810 is a multiple of 16 but not of
// 0x80. The first two rows split the placement rule into right id on the wrong function and wrong
// id on the right function.
INSTANTIATE_TEST_SUITE_P(
    Chips, BridgeBoardErrors,
    ::testing::Values(
        ErrorCase{"Vt82c686aOffFunction4", R"({"pci": [{"slot": "00:07.0", "id": "1106:3057",
                     "monitor": {"chip": "VT82C686A"}}]})",
                  "sits on the PCI function 1106:3057, function 4"},
        ErrorCase{"Sis5595OnAnotherDevice", R"({"pci": [{"slot": "00:01.0", "id": "1039:0009",
                     "monitor": {"chip": "SiS5595"}}]})",
                  "1039:0008, function 0"},
        ErrorCase{"ViaBaseNotAMultipleOf0x80", ViaBoard(R"(, "base": "0xE810")"),
                  "multiple of 0x80"},
        ErrorCase{"SisBaseNotAMultipleOf16", SisBoard("SiS5595", R"(, "base": "0x295")"),
                  "multiple of 16"},
        ErrorCase{"Sis5595bHasNoIn4", SisBoard("SiS5595B", R"(, "inputs": {"in4": 1.0})"),
                  "SiS5595B has no input \"in4\" (it has in0 to in3, temp, fan1, fan2)"},
        ErrorCase{"InputNotANumber", ViaBoard(R"(, "inputs": {"fan1": "fast"})"),
                  "an input is a number"},
        ErrorCase{"ViaHasNoRegister05", ViaBoard(R"(, "registers": {"0x05": 1})"),
                  "has no register 0x05"},
        ErrorCase{"RegisterBeyondTheWindow", ViaBoard(R"(, "registers": {"0x80": 1})"),
                  "not a register number"},
        ErrorCase{"UnknownKey", SisBoard("SiS5595", R"(, "bogus": 1)"), "unknown key \"bogus\""},
        ErrorCase{"Sis5595RevisionTooHigh",
                  R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0xB0",
                     "monitor": {"chip": "SiS5595"}}]})",
                  "a SiS5595 has a PCI \"revision\" below 0xB0"},
        ErrorCase{"Sis5595bRevisionTooLow",
                  R"({"pci": [{"slot": "00:01.0", "id": "1039:0008", "revision": "0x10",
                     "monitor": {"chip": "SiS5595B"}}]})",
                  "a SiS5595B has a PCI \"revision\" of 0xB0 or more"},
        ErrorCase{"Vt82c686aOnAnIsaBase", R"({"isa": [{"base": "0x290", "chip": "VT82C686A"}]})",
                  "VT82C686A cannot sit on an ISA base"}),
    test::CaseName());

}  // namespace
}  // namespace kelvora::test
