// Physical inputs become the raw bytes the parts produce: converting those bytes back
// with the readout's formulas gives the input within one step of the part.
#include <gtest/gtest.h>

#include <functional>

#include "sim/chips/chip_model.h"
#include "sim/chips/chip_route.h"

namespace kelvora::test {
namespace {

uint8_t At(sim::Machine& m, uint8_t reg) {
    if (m.smbus.At(0x2D) != nullptr)
        return SmbusRoute(m, 0x2D).Read(reg);
    return IsaRoute(m, 0x290).Read(reg);
}

uint8_t Banked(sim::Machine& m, uint8_t bank, uint8_t reg) {
    IsaRoute r(m, 0x290);
    r.Write(0x4E, bank);
    const uint8_t v = r.Read(reg);
    r.Write(0x4E, 0);
    return v;
}

uint16_t Word(sim::Machine& m, uint8_t address, uint8_t command) {
    uint16_t w = 0;
    m.smbus.At(address)->ReadWord(command, w);
    return w;
}

double Signed(uint8_t raw) {
    return static_cast<int8_t>(raw);
}

int Rpm(int clock, uint8_t count, int divisor) {
    return count == 0 || count == 255 ? 0 : clock / (count * divisor);
}

struct InputCase {
    const char* entry;
    std::function<double(sim::Machine&)> reading;  // raw bytes through the readout formula
    double expected;
    double tolerance;  // one step of the part
};

const InputCase kCases[] = {
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"in0": 1.792}})",
     [](sim::Machine& m) { return At(m, 0x20); }, 0x70, 0},
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"in5": -12.288}})",
     [](sim::Machine& m) { return At(m, 0x25); }, 0xC0, 0},
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"in0": 9.5}})",  // the ADC saturates
     [](sim::Machine& m) { return At(m, 0x20); }, 0xFF, 0},
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"in6": -5.1}})",
     [](sim::Machine& m) { return At(m, 0x26) * -0.02666666666666667; }, -5.1, 0.0267},
    {R"({"base": "0x290", "chip": "W83782D", "inputs": {"in5": -11.95}})",
     [](sim::Machine& m) { return At(m, 0x25); }, 0x24, 0},
    {R"({"base": "0x290", "chip": "W83782D", "inputs": {"in6": -5.0}})",
     [](sim::Machine& m) { return At(m, 0x26) * 0.05028571428571429 - 2.142857142857143 * 3.6; },
     -5.0, 0.0503},
    {R"({"base": "0x290", "chip": "W83782D", "inputs": {"in7": 5.02}})",
     [](sim::Machine& m) { return Banked(m, 5, 0x50) * 0.02688; }, 5.02, 0.0269},
    {R"({"base": "0x290", "chip": "W83627HF", "inputs": {"in7": 4.9}})",
     [](sim::Machine& m) { return Banked(m, 5, 0x50) * 0.024242424242424242; }, 4.9, 0.0243},
    {R"({"base": "0x290", "chip": "W83697HF", "inputs": {"in8": 3.1}})",
     [](sim::Machine& m) { return Banked(m, 5, 0x51) * 0.016; }, 3.1, 0.016},
    {R"({"base": "0x290", "chip": "W83781D", "inputs": {"temp2": 30.5}})",
     [](sim::Machine& m) {
         return Signed(Banked(m, 1, 0x50)) + ((Banked(m, 1, 0x51) & 0x80) ? 0.5 : 0);
     },
     30.5, 0},
    {R"({"base": "0x290", "chip": "W83781D", "inputs": {"in4": 12.2}})",
     [](sim::Machine& m) { return At(m, 0x24) * 0.0608; }, 12.2, 0.0608},
    {R"({"address": "0x2D", "chip": "W83782D", "inputs": {"temp3": -0.5}})",
     [](sim::Machine& m) {
         const uint16_t w = Word(m, 0x48, 0x00);  // second sub-client at power-on
         return Signed(w >> 8) + ((w & 0x80) ? 0.5 : 0);
     },
     -0.5, 0},
    {R"({"address": "0x2D", "chip": "W83L784R", "inputs": {"temp2": 61}})",
     [](sim::Machine& m) { return Signed(Word(m, 0x4A, 0x00) >> 8); }, 61, 0},
    {R"({"base": "0x290", "chip": "IT8712F", "inputs": {"in5": -12.0}})",
     [](sim::Machine& m) { return At(m, 0x25) * 0.0822857142857143 - 4.142857142857143 * 4.096; },
     -12.0, 0.0823},
    {R"({"base": "0x290", "chip": "SiS950", "inputs": {"temp3": -10}})",
     [](sim::Machine& m) { return Signed(At(m, 0x2B)); }, -10, 0},
    {R"({"base": "0x290", "chip": "SiS950", "inputs": {"in8": 3.05}})",
     [](sim::Machine& m) { return At(m, 0x28) * 0.016; }, 3.05, 0.016},
    {R"({"address": "0x2D", "chip": "LM80", "inputs": {"in5": -12.0}})",
     [](sim::Machine& m) { return At(m, 0x25) * 0.05481792717086835 - 4.481792717086835 * 5; },
     -12.0, 0.0549},
    {R"({"address": "0x2D", "chip": "LM80", "inputs": {"temp1": 40.5}})",
     [](sim::Machine& m) { return Signed(At(m, 0x27)) + ((At(m, 0x06) & 0x80) ? 0.5 : 0); }, 40.5,
     0},
    {R"({"address": "0x2D", "chip": "LM80", "registers": {"0x06": "0x05"}, "inputs": {"temp1": 1}})",
     [](sim::Machine& m) { return At(m, 0x06); }, 0x05, 0},  // the configuration bits stay
    {R"({"address": "0x2D", "chip": "LM81", "inputs": {"temp1": -0.5}})",
     [](sim::Machine& m) { return Signed(At(m, 0x27)) + ((At(m, 0x4B) & 0x80) ? 0.5 : 0); }, -0.5,
     0},
    {R"({"address": "0x2D", "chip": "ADM9240", "inputs": {"in1": 1.65}})",
     [](sim::Machine& m) { return At(m, 0x21) * 0.0141; }, 1.65, 0.0141},
    {R"({"address": "0x2D", "chip": "LM87", "inputs": {"temp3": 70}})",
     [](sim::Machine& m) { return Signed(At(m, 0x20)); }, 70, 0},
    {R"({"address": "0x2D", "chip": "ADM1025", "inputs": {"temp2": -20}})",
     [](sim::Machine& m) { return Signed(At(m, 0x26)); }, -20, 0},
    {R"({"address": "0x2D", "chip": "ADM1025", "inputs": {"in5": 3.3}})",
     [](sim::Machine& m) { return At(m, 0x25) * 0.0172; }, 3.3, 0.0172},
    {R"({"address": "0x2D", "chip": "GL518SM", "inputs": {"temp1": -5}})",
     [](sim::Machine& m) { return At(m, 0x04) - 119; }, -5, 0},
    {R"({"address": "0x2D", "chip": "GL518SM", "inputs": {"in4": 11.8}})",
     [](sim::Machine& m) { return At(m, 0x13) * 0.07963829787234042; }, 11.8, 0.0797},
    {R"({"address": "0x2D", "chip": "GL520SM", "inputs": {"temp1": 30}})",
     [](sim::Machine& m) { return At(m, 0x04); }, 0xA0, 0},
    {R"({"address": "0x2D", "chip": "GL520SM", "inputs": {"temp2": 21}})",
     [](sim::Machine& m) { return At(m, 0x0E) - 130; }, 21, 0},
    {R"({"address": "0x2D", "chip": "GL525SM", "inputs": {"in3": 5.0}})",
     [](sim::Machine& m) { return (At(m, 0x23) - 3) * 0.028682857142857142; }, 5.0, 0.0287},
    {R"({"address": "0x2D", "chip": "GL525SM", "inputs": {"in5": -12.0}})",
     [](sim::Machine& m) { return (At(m, 0x25) + 3) * 0.150585 - 7.5 * 2.57; }, -12.0, 0.151},
    {R"({"address": "0x2D", "chip": "ALi M5897", "inputs": {"in0": 1.75}})",
     [](sim::Machine& m) { return (At(m, 0x22) + 2) * 0.016; }, 1.75, 0.016},
    {R"({"address": "0x2D", "chip": "ALi M5897", "inputs": {"temp2": 33}})",
     [](sim::Machine& m) { return Signed(At(m, 0x4E)); }, 33, 0},
    {R"({"address": "0x2D", "chip": "MTP008", "inputs": {"temp3": 46}})",
     [](sim::Machine& m) { return Signed(At(m, 0x25)); }, 46, 0},
    {R"({"address": "0x2D", "chip": "ADM1028", "inputs": {"temp1": -40}})",
     [](sim::Machine& m) { return Signed(At(m, 0x27)); }, -40, 0},
    {R"({"address": "0x2D", "chip": "THMC50", "inputs": {"temp3": 90}})",
     [](sim::Machine& m) { return Signed(At(m, 0x20)); }, 90, 0},
    // Fans: counts at the divisor the part holds; one count is the step.
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"fan1": 3000}})",
     [](sim::Machine& m) { return Rpm(1350000, At(m, 0x28), 2); }, 3000, 0},
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"fan3": 4100}})",
     [](sim::Machine& m) { return Rpm(1350000, At(m, 0x2A), 2); }, 4100, 25},
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"fan2": 0}})",
     [](sim::Machine& m) { return At(m, 0x29); }, 255, 0},
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"fan1": 1000}})",  // too slow for divisor 2
     [](sim::Machine& m) { return At(m, 0x28); }, 255, 0},
    {R"({"address": "0x2D", "chip": "GL518SM", "inputs": {"fan1": 3000}})",
     [](sim::Machine& m) { return Rpm(480000, Word(m, 0x2D, 0x07) >> 8, 2); }, 3000, 0},
    {R"({"address": "0x2D", "chip": "GL518SM", "inputs": {"fan2": 1500}})",
     [](sim::Machine& m) { return Rpm(480000, Word(m, 0x2D, 0x07) & 0xFF, 2); }, 1500, 0},
    {R"({"address": "0x2D", "chip": "ALi M5897", "inputs": {"fan2": 2400}})",
     [](sim::Machine& m) { return Rpm(960000, At(m, 0x29), 2); }, 2400, 0},
    {R"({"address": "0x2D", "chip": "W83L784R", "registers": {"0x49": "0x13"}, "inputs": {"fan1": 800}})",
     [](sim::Machine& m) { return Rpm(1350000, At(m, 0x28), 8); }, 800, 4},
    {R"({"base": "0x290", "chip": "IT8712F", "registers": {"0x0B": "0x52"}, "inputs": {"fan2": 1500}})",
     [](sim::Machine& m) { return Rpm(1350000, At(m, 0x0E), 4); }, 1500, 7},
    {R"({"base": "0x290", "chip": "IT8712F", "registers": {"0x0B": "0x52"}, "inputs": {"fan3": 2000}})",
     [](sim::Machine& m) { return Rpm(1350000, At(m, 0x0F), 8); }, 2000, 24},
    {R"({"address": "0x2D", "chip": "GL525SM", "registers": {"0x06": "0x60"}, "inputs": {"fan3": 700}})",
     [](sim::Machine& m) { return Rpm(1350000, At(m, 0x2A), 8); }, 700, 3},
};

class Inputs : public ::testing::TestWithParam<InputCase> {};

TEST_P(Inputs, ReadoutFormulaGivesTheInputBack) {
    const InputCase& c = GetParam();
    sim::Machine m;
    Place(m, c.entry);
    EXPECT_NEAR(c.reading(m), c.expected, c.tolerance) << c.entry;
}

INSTANTIATE_TEST_SUITE_P(Parts, Inputs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return EntryCaseName(info.index, info.param.entry);
                         });

TEST(Inputs, DivisorWritesChangeTheCounts) {
    sim::Machine m;
    Place(m, R"({"base": "0x290", "chip": "W83782D", "inputs": {"fan1": 3000, "fan3": 3000}})");
    IsaRoute r(m, 0x290);
    EXPECT_EQ(r.Read(0x28), 225);  // divisor 2
    // Fan 1 divisor 8 (0x47 bits 4-5 = 3); fan 3 exponent 6 (0x4B bits 6-7 = 2, 0x5D bit 7).
    r.Write(0x47, 0x30);
    r.Write(0x4B, (r.Read(0x4B) & 0x3F) | 0x80);
    r.Write(0x5D, r.Read(0x5D) | 0x80);
    EXPECT_EQ(r.Read(0x28), 56);
    EXPECT_EQ(r.Read(0x2A), 7);
    EXPECT_EQ(r.Read(0x47) & 0x0F, 0);  // the VID bits are pins, not written
}

TEST(Inputs, BoardRegistersReplaceTheNominalInputs) {
    sim::Machine m;
    Place(m, R"({"base": "0x290", "chip": "LM78", "registers": {"0x28": "0x80"}})");
    IsaRoute r(m, 0x290);
    r.Write(0x47, 0xF0);  // a divisor change does not bring the nominal fan back
    EXPECT_EQ(r.Read(0x28), 0x80);
    EXPECT_NE(r.Read(0x29), 0xFF);  // fan 2 keeps its nominal speed
}

TEST(Inputs, TimelineChangesGoThroughTheChipModel) {
    sim::Machine m;
    Place(m, R"({"address": "0x2D", "chip": "W83782D", "id": "mb"})");
    auto* chip = dynamic_cast<sim::ChipModel*>(m.Named("mb"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->SetInput("temp2", 71.5));
    EXPECT_FALSE(chip->SetInput("temp9", 1));
    EXPECT_TRUE(chip->SetRegister(0x27, 0x3C));
    EXPECT_FALSE(chip->SetRegister(0x80, 0));  // the part decodes seven bits
    EXPECT_EQ(Word(m, 0x49, 0x00), 0x4780);
    EXPECT_EQ(SmbusRoute(m, 0x2D).Read(0x27), 0x3C);
}

}  // namespace
}  // namespace kelvora::test
