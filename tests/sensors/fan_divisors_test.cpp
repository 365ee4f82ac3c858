/*
 * Checks how fan divisors and temperature sensor types are packed into the registers of each chip.
 * The two parameterised tests share one path: preload registers, write through the public
 * function, compare the raw bytes, then read back through the matching read function. Comparing
 * raw bytes as well as the values read back catches a write and a read that agree with each other
 * but use the wrong bits. The PC87366 and out-of-range values have tests of their own, because
 * there the write does not simply mirror the read.
 */
#include "sensors/fan_divisors.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_chip_ports.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::ChipBench;

// A register and its byte. For the SMSC part, reg is an offset from the runtime base instead of a
// chip register.
struct RegValue {
    uint8_t reg;
    uint8_t value;
};

// Divisors are given as exponents of two, so 3 means a divisor of 8. The preloaded bytes in before
// hold neighbouring bits, which shows whether a write leaves them alone.
struct DivisorCase {
    const char* name;
    int32_t chipId;
    int32_t superIo = 0;
    std::vector<RegValue> before = {};
    int32_t write[3];
    std::vector<RegValue> after;  // registers (or runtime ports for the SMSC part)
    // Differs from write where the third fan has no field that is read back: it then reports
    // exponent 1, a fixed divisor of 2.
    int32_t readBack[3];
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const DivisorCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr uint16_t kRuntime = 0x800;

const std::vector<DivisorCase>& DivisorCases() {
    // In the W83782D row the exponents 5, 2 and 6 are split. Their low two bits 01 and 10 make
    // 0x90 in 0x47, and the third pair, 10, goes to the top of 0x4B, turning 0x15 into 0x95. Their
    // third bits 1, 0 and 1 fill bits 5 to 7 of 0x5D, turning 0x1F into 0xBF. The W83781D has no
    // third bits, so its 0x5D must stay 0x00.
    static const std::vector<DivisorCase> cases = {
        {.name = "Lm78",
         .chipId = 0x10,
         .write = {3, 2, 1},
         .after = {{0x47, 0xB0}},
         .readBack = {3, 2, 1}},
        {.name = "W83782d",
         .chipId = 0x34,
         .before = {{0x5D, 0x1F}, {0x4B, 0x15}},
         .write = {5, 2, 6},
         .after = {{0x47, 0x90}, {0x4B, 0x95}, {0x5D, 0xBF}},
         .readBack = {5, 2, 6}},
        {.name = "W83781d",
         .chipId = 0x30,
         .before = {{0x4B, 0x3F}, {0x5D, 0x00}},
         .write = {2, 3, 3},
         .after = {{0x47, 0xE0}, {0x4B, 0xFF}, {0x5D, 0x00}},
         .readBack = {2, 3, 3}},
        // The W83697HF keeps bit 2 of all three exponents in 0x5D but its third
        // fan reads back as the fixed divisor 2.
        {.name = "W83697hf",
         .chipId = 0x36,
         .before = {{0x5D, 0x01}},
         .write = {4, 4, 2},
         .after = {{0x47, 0x00}, {0x5D, 0x61}, {0x4B, 0x80}},
         .readBack = {4, 4, 1}},
        {.name = "Mtp008",
         .chipId = 0x18,
         .before = {{0x56, 0x2A}},
         .write = {1, 1, 3},
         .after = {{0x47, 0x50}, {0x56, 0xEA}},
         .readBack = {1, 1, 3}},
        {.name = "AliM5897",
         .chipId = 0xB0,
         .before = {{0x4A, 0x88}},
         .write = {5, 6, 0},
         .after = {{0x47, 0x90}, {0x4A, 0x68}},
         .readBack = {5, 6, 1}},
        {.name = "Lm80",
         .chipId = 0x20,
         .before = {{0x05, 0xC3}},
         .write = {2, 3, 0},
         .after = {{0x05, 0xF8}},
         .readBack = {2, 3, 1}},
        {.name = "Gl525sm",
         .chipId = 0x90,
         .write = {5, 1, 3},
         .after = {{0x05, 0xA4}, {0x06, 0x60}},
         .readBack = {5, 1, 3}},
        {.name = "Gl518sm",
         .chipId = 0x80,
         .before = {{0x0F, 0x05}},
         .write = {3, 2, 0},
         .after = {{0x0F, 0xE5}},
         .readBack = {3, 2, 1}},
        {.name = "It8712f",
         .chipId = 0xA1,
         .write = {6, 7, 0},
         .after = {{0x0B, 0x3E}},
         .readBack = {6, 7, 1}},
        {.name = "W83l784r",
         .chipId = 0x37,
         .write = {5, 3, 0},
         .after = {{0x49, 0x35}},
         .readBack = {5, 3, 1}},
        {.name = "SmscRuntime",
         .chipId = 0x00,
         .superIo = 0xE0,
         .write = {1, 2, 0},
         .after = {{0x58, 0x90}},
         .readBack = {1, 2, 1}},
    };
    return cases;
}

class DivisorRoundTrip : public testing::TestWithParam<DivisorCase> {};

TEST_P(DivisorRoundTrip, WritesTheChipsFieldsAndReadsThemBack) {
    const DivisorCase& c = GetParam();
    ChipBench b(c.chipId, c.superIo != 0 ? 0 : 1);
    // The SMSC row has chip ID 0, so it is this code that directs the divisors to the runtime
    // block. The other rows leave it at 0.
    b->chip.SuperIoCode = c.superIo;
    b->chipAccess.sioRuntimeBase = kRuntime;
    for (const RegValue& r : c.before)
        b.ports.regs[r.reg] = r.value;
    WriteFanDivisors(*b, c.write[0], c.write[1], c.write[2]);
    for (const RegValue& r : c.after) {
        // The runtime block is made of directly addressed ports, so offset 0x58 is port 0x858.
        // Chip registers are looked up by their index.
        const uint8_t got = c.superIo != 0 ? b.ports.plain[kRuntime + r.reg] : b.ports.regs[r.reg];
        EXPECT_EQ(int(got), int(r.value)) << "register 0x" << std::hex << int(r.reg);
    }
    // Writing also stores the divisors in the selections. Without this reset the read-back checks
    // could pass on those leftovers even if ReadFanDivisors did nothing.
    b->selections = ChipSelections{};
    ReadFanDivisors(*b);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b->selections.fanDivExp[i], c.readBack[i]) << "fan " << i + 1;
        EXPECT_EQ(b->selections.fanDiv[i], 1 << c.readBack[i]) << "fan " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, DivisorRoundTrip, testing::ValuesIn(DivisorCases()),
                         test::CaseName());

TEST(FanDivisors, Pc87366ReadsItsFanBlockAndIgnoresWrites) {
    ChipBench b(0xC0, 4);
    b->chipAccess.base = 0x600;
    // The three fan registers lie three ports apart, at base + 8, + 11 and + 14, with the exponent
    // in bits 5 and 6. So 0x60 gives 3, 0xA0 gives 1 because bit 7 is ignored, and 0x1F gives 0.
    b.ports.plain = {{0x608, 0x60}, {0x60B, 0xA0}, {0x60E, 0x1F}};
    WriteFanDivisors(*b, 3, 3, 3);
    // Has to be checked before the read below, which accesses ports itself.
    EXPECT_EQ(b.ports.operations, 0);
    ReadFanDivisors(*b);
    EXPECT_EQ(b->selections.fanDivExp[0], 3);
    EXPECT_EQ(b->selections.fanDivExp[1], 1);
    EXPECT_EQ(b->selections.fanDivExp[2], 0);
}

TEST(FanDivisors, OutOfRangeExponentNamesOnlyItsLowBits) {
    // A hand-edited registry can hold any number; the divisor stays a power of two.
    ChipBench b(0x34);
    WriteFanDivisors(*b, 1, 1, 40);
    // 40 is 101000 in binary, so its low three bits are 0 and the divisor is 1. Shifting by the
    // full 40 would be undefined for a 32-bit integer.
    EXPECT_EQ(b->selections.fanDiv[2], 1 << (40 & 7));
}

// Types are 1 for a diode and 0 for the other kind, one for each temperature input.
struct SensorCase {
    const char* name;
    int32_t chipId;
    std::vector<RegValue> before = {};
    int32_t write[3];
    std::vector<RegValue> after;
    int32_t readBack[3];  // read into a set pre-filled with 7s, so "unchanged" shows
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const SensorCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<SensorCase>& SensorCases() {
    // In the W83782D row, types 1, 0 and 1 belong to bits 1 to 3 of 0x5D, so 0xFF loses bit 2 and
    // becomes 0xFB. Bits 4 to 6 of 0x59 are set whatever the types are. The W83697HF row writes
    // zeros over 0x0E, which would clear those bits if the chip were served, so the unchanged byte
    // proves it is not.
    static const std::vector<SensorCase> cases = {
        {.name = "W83782d",
         .chipId = 0x34,
         .before = {{0x5D, 0xFF}, {0x59, 0x01}},
         .write = {1, 0, 1},
         .after = {{0x5D, 0xFB}, {0x59, 0x71}},
         .readBack = {1, 0, 1}},
        {.name = "W83627hf",
         .chipId = 0x33,
         .before = {{0x5D, 0x00}},
         .write = {0, 1, 1},
         .after = {{0x5D, 0x0C}, {0x59, 0x70}},
         .readBack = {0, 1, 1}},
        {.name = "W83l784r",
         .chipId = 0x37,
         .write = {0, 1, 0},
         .after = {{0x53, 0x0C}},
         .readBack = {0, 1, 7}},
        {.name = "It8712f",
         .chipId = 0xA1,
         .write = {1, 0, 1},
         .after = {{0x51, 0x15}},
         .readBack = {1, 0, 1}},
        {.name = "AliM5897",
         .chipId = 0xB0,
         .before = {{0x4A, 0xF7}},
         .write = {1, 0, 0},
         .after = {{0x4A, 0xFF}},
         .readBack = {1, 7, 7}},
        {.name = "W83697hfServedByNeither",
         .chipId = 0x36,
         .before = {{0x5D, 0x0E}},
         .write = {0, 0, 0},
         .after = {{0x5D, 0x0E}},
         .readBack = {7, 7, 7}},
        {.name = "Lm78HasNone",
         .chipId = 0x10,
         .write = {1, 1, 1},
         .after = {},
         .readBack = {7, 7, 7}},
    };
    return cases;
}

class SensorTypeRoundTrip : public testing::TestWithParam<SensorCase> {};

TEST_P(SensorTypeRoundTrip, WritesTheChipsBitsAndReadsThemBack) {
    const SensorCase& c = GetParam();
    ChipBench b(c.chipId);
    for (const RegValue& r : c.before)
        b.ports.regs[r.reg] = r.value;
    WriteSensorTypes(*b, c.write[0], c.write[1], c.write[2]);
    for (const RegValue& r : c.after) {
        EXPECT_EQ(int(b.ports.regs[r.reg]), int(r.value))
            << "register 0x" << std::hex << int(r.reg);
    }
    int32_t t[3] = {7, 7, 7};
    ReadSensorTypes(*b, t);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t[i], c.readBack[i]) << "temperature " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Chips, SensorTypeRoundTrip, testing::ValuesIn(SensorCases()),
                         test::CaseName());

// A hand-edited registry can hold any number as a sensor type: any value but 0 is a
// diode, written exactly as 1 is (0x7FFFFFFF used to overflow the W83L784R's
// two-bits-per-input multiplication).
TEST(SensorTypes, AnyNonZeroStoredValueIsADiode) {
    const struct {
        int32_t chipId;
        uint8_t reg;
    } chips[] = {{0x34, 0x5D}, {0x37, 0x53}, {0xA1, 0x51}, {0xB0, 0x4A}};
    for (const auto& chip : chips) {
        // The reference is what the function itself writes for 1, so the comparison holds for each
        // register layout without repeating the bit patterns.
        ChipBench asOne(chip.chipId);
        WriteSensorTypes(*asOne, 1, 0, 1);
        for (const int32_t stored : {2, -1, 0x7FFFFFFF}) {
            ChipBench b(chip.chipId);
            WriteSensorTypes(*b, stored, 0, stored);
            EXPECT_EQ(int(b.ports.regs[chip.reg]), int(asOne.ports.regs[chip.reg]))
                << "chip 0x" << std::hex << chip.chipId << ", stored " << stored;
        }
    }
    // The PC87366 has its types stored in memory, and they must be reduced to 0 or 1 there as
    // well: -5 is kept as 1.
    ChipBench pc(0xC0, 4);
    WriteSensorTypes(*pc, 0x7FFFFFFF, 0, -5);
    EXPECT_EQ(pc->selections.sensorTypeMem[0], 1);
    EXPECT_EQ(pc->selections.sensorTypeMem[1], 0);
    EXPECT_EQ(pc->selections.sensorTypeMem[2], 1);
}

TEST(SensorTypes, Pc87366KeepsThemInMemoryAndReportsNone) {
    ChipBench b(0xC0, 4);
    WriteSensorTypes(*b, 1, 0, 1);
    EXPECT_EQ(b.ports.operations, 0);
    EXPECT_EQ(b->selections.sensorTypeMem[0], 1);
    EXPECT_EQ(b->selections.sensorTypeMem[1], 0);
    EXPECT_EQ(b->selections.sensorTypeMem[2], 1);
    // Prefilled with ones so that a sum of 0 shows the entries were overwritten. This differs from
    // the LM78, where the caller's values are left as they were.
    int32_t t[3] = {1, 1, 1};
    ReadSensorTypes(*b, t);
    EXPECT_EQ(t[0] + t[1] + t[2], 0);
}

}  // namespace
}  // namespace kelvora
