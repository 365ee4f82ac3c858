// Physical inputs become the raw bytes the parts produce. Each board value is given
// as the part would measure it (volts at the pin's divider, degrees, rpm), and the
// program's own start-up and read cycle must give it back within one step of the
// part: the simulator's inverse conversions are checked against the readout's. A few
// register values are checked against the parts' data sheets directly.
#include <gtest/gtest.h>

#include <ostream>

#include "app/start_up.h"
#include "sensors/readout.h"
#include "sim/chips/chip_model.h"
#include "sim/chips/chip_route.h"

namespace kelvora::test {
namespace {

uint8_t At(sim::Machine& m, uint8_t reg) {
    if (m.smbus.At(0x2D) != nullptr)
        return SmbusRoute(m, 0x2D).Read(reg);
    return IsaRoute(m, 0x290).Read(reg);
}

uint16_t Word(sim::Machine& m, uint8_t address, uint8_t command) {
    uint16_t w = 0;
    m.smbus.At(address)->ReadWord(command, w);
    return w;
}

// A register value the part's data sheet gives for a physical input.
struct RegisterCase {
    const char* entry;
    uint8_t reg;
    uint8_t value;
};

const RegisterCase kRegisterCases[] = {
    // 16 mV per count: 1.792 V is 112 counts.
    {.entry = R"({"base": "0x290", "chip": "LM78", "inputs": {"in0": 1.792}})",
     .reg = 0x20,
     .value = 0x70},
    // -12.288 V through the -12V divider of 64 mV per count: 192 counts.
    {.entry = R"({"base": "0x290", "chip": "LM78", "inputs": {"in5": -12.288}})",
     .reg = 0x25,
     .value = 0xC0},
    {.entry = R"({"base": "0x290", "chip": "LM78", "inputs": {"in0": 9.5}})",  // the ADC saturates
     .reg = 0x20,
     .value = 0xFF},
    // About -11.95 V on the W83782D's positive -12V divider: 36 counts.
    {.entry = R"({"base": "0x290", "chip": "W83782D", "inputs": {"in5": -11.95}})",
     .reg = 0x25,
     .value = 0x24},
    // 30 degrees on the GL520SM, 130 counts above zero.
    {.entry = R"({"address": "0x2D", "chip": "GL520SM", "inputs": {"temp1": 30}})",
     .reg = 0x04,
     .value = 0xA0},
    // The LM80's configuration bits beside the half-degree bit stay as given.
    {.entry = R"({"address": "0x2D", "chip": "LM80", "registers": {"0x06": "0x05"},
                  "inputs": {"temp1": 1}})",
     .reg = 0x06,
     .value = 0x05},
    // A stopped fan, and one too slow for the divisor 2: the counter overflows.
    {.entry = R"({"base": "0x290", "chip": "LM78", "inputs": {"fan2": 0}})",
     .reg = 0x29,
     .value = 255},
    {.entry = R"({"base": "0x290", "chip": "LM78", "inputs": {"fan1": 1000}})",
     .reg = 0x28,
     .value = 255},
    // The IT8712F's fan 2 at divisor 4 and fan 3 at divisor 8 (0x0B bits 3-5 and 6):
    // 1350000 / (1500 x 4) and 1350000 / (2000 x 8) counts.
    {.entry = R"({"base": "0x290", "chip": "IT8712F", "registers": {"0x0B": "0x52"},
                  "inputs": {"fan2": 1500}})",
     .reg = 0x0E,
     .value = 225},
    {.entry = R"({"base": "0x290", "chip": "IT8712F", "registers": {"0x0B": "0x52"},
                  "inputs": {"fan3": 2000}})",
     .reg = 0x0F,
     .value = 84},
};

class RegisterValues : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterValues, FollowTheDataSheet) {
    const RegisterCase& c = GetParam();
    sim::Machine m;
    Place(m, c.entry);
    EXPECT_EQ(At(m, c.reg), c.value) << c.entry;
}

void PrintTo(const RegisterCase& c, std::ostream* os) {
    *os << nlohmann::json::parse(c.entry).dump();  // one line
}

INSTANTIATE_TEST_SUITE_P(Parts, RegisterValues, ::testing::ValuesIn(kRegisterCases), EntryName());

enum class Reading { Volt, Temp, Rpm };

// An input, and the slot of ChipValues the readout shows it in.
struct InputCase {
    const char* entry;
    Reading reading;
    int slot;
    double input;
    double tolerance;  // one step of the part
};

const InputCase kCases[] = {
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"in6": -5.1}})", Reading::Volt, 6, -5.1,
     0.0267},
    {R"({"base": "0x290", "chip": "W83782D", "inputs": {"in6": -5.0}})", Reading::Volt, 6, -5.0,
     0.0503},
    {R"({"base": "0x290", "chip": "W83782D", "inputs": {"in7": 5.02}})", Reading::Volt, 7, 5.02,
     0.0269},
    {R"({"base": "0x290", "chip": "W83627HF", "inputs": {"in7": 4.9}})", Reading::Volt, 7, 4.9,
     0.0243},
    {R"({"base": "0x290", "chip": "W83697HF", "inputs": {"in8": 3.1}})", Reading::Volt, 8, 3.1,
     0.016},
    {R"({"base": "0x290", "chip": "W83781D", "inputs": {"temp2": 30.5}})", Reading::Temp, 1, 30.5,
     0},
    {R"({"base": "0x290", "chip": "W83781D", "inputs": {"in4": 12.2}})", Reading::Volt, 4, 12.2,
     0.0608},
    // The second sub-client at power-on carries temperature 3.
    {R"({"address": "0x2D", "chip": "W83782D", "inputs": {"temp3": -0.5}})", Reading::Temp, 2, -0.5,
     0},
    {R"({"address": "0x2D", "chip": "W83L784R", "inputs": {"temp2": 61}})", Reading::Temp, 1, 61,
     0},
    {R"({"base": "0x290", "chip": "IT8712F", "inputs": {"in5": -12.0}})", Reading::Volt, 5, -12.0,
     0.0823},
    {R"({"base": "0x290", "chip": "SiS950", "inputs": {"temp3": -10}})", Reading::Temp, 2, -10, 0},
    {R"({"base": "0x290", "chip": "SiS950", "inputs": {"in8": 3.05}})", Reading::Volt, 8, 3.05,
     0.016},
    {R"({"address": "0x2D", "chip": "LM80", "inputs": {"in5": -12.0}})", Reading::Volt, 5, -12.0,
     0.0549},
    {R"({"address": "0x2D", "chip": "LM80", "inputs": {"temp1": 40.5}})", Reading::Temp, 0, 40.5,
     0},
    {R"({"address": "0x2D", "chip": "LM81", "inputs": {"temp1": -0.5}})", Reading::Temp, 0, -0.5,
     0},
    {R"({"address": "0x2D", "chip": "ADM9240", "inputs": {"in1": 1.65}})", Reading::Volt, 1, 1.65,
     0.0141},
    // Bit 2 of 0x16 turns the LM87's input 0 into its third temperature.
    {R"({"address": "0x2D", "chip": "LM87", "registers": {"0x16": "0x04"}, "inputs": {"temp3": 70}})",
     Reading::Temp, 2, 70, 0},
    {R"({"address": "0x2D", "chip": "ADM1025", "inputs": {"temp2": -20}})", Reading::Temp, 1, -20,
     0},
    {R"({"address": "0x2D", "chip": "ADM1025", "inputs": {"in5": 3.3}})", Reading::Volt, 5, 3.3,
     0.0172},
    {R"({"address": "0x2D", "chip": "GL518SM", "inputs": {"temp1": -5}})", Reading::Temp, 0, -5, 0},
    {R"({"address": "0x2D", "chip": "GL518SM", "inputs": {"in4": 11.8}})", Reading::Volt, 4, 11.8,
     0.0797},
    {R"({"address": "0x2D", "chip": "GL520SM", "inputs": {"temp1": 30}})", Reading::Temp, 0, 30, 0},
    {R"({"address": "0x2D", "chip": "GL520SM", "inputs": {"temp2": 21}})", Reading::Temp, 1, 21, 0},
    // In VIN4 mode 0x0E is -12V: 0.095 V per count less 20 V.
    {R"({"address": "0x2D", "chip": "GL520SM", "registers": {"0x03": "0x10"}, "inputs": {"in5": -11.5}})",
     Reading::Volt, 5, -11.5, 0.095},
    {R"({"address": "0x2D", "chip": "GL525SM", "inputs": {"in3": 5.0}})", Reading::Volt, 3, 5.0,
     0.0287},
    {R"({"address": "0x2D", "chip": "GL525SM", "inputs": {"in5": -12.0}})", Reading::Volt, 5, -12.0,
     0.151},
    {R"({"address": "0x2D", "chip": "ALi M5897", "inputs": {"in0": 1.75}})", Reading::Volt, 0, 1.75,
     0.016},
    {R"({"address": "0x2D", "chip": "ALi M5897", "inputs": {"temp2": 33}})", Reading::Temp, 1, 33,
     0},
    // Bit 0 of 0x57 turns the MTP008's input 5 into its third temperature.
    {R"({"address": "0x2D", "chip": "MTP008", "registers": {"0x57": "0x01"}, "inputs": {"temp3": 46}})",
     Reading::Temp, 2, 46, 0},
    {R"({"address": "0x2D", "chip": "ADM1028", "inputs": {"temp1": -40}})", Reading::Temp, 0, -40,
     0},
    // Bit 7 of 0x40: the THMC50's second remote input is in use.
    {R"({"address": "0x2D", "chip": "THMC50", "registers": {"0x40": "0x88"}, "inputs": {"temp3": 90}})",
     Reading::Temp, 2, 90, 0},
    // Fans, at the divisor the part holds; one count is the step.
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"fan1": 3000}})", Reading::Rpm, 0, 3000, 0},
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"fan3": 4100}})", Reading::Rpm, 2, 4100, 25},
    {R"({"base": "0x290", "chip": "LM78", "inputs": {"fan2": 0}})", Reading::Rpm, 1, 0, 0},
    {R"({"address": "0x2D", "chip": "GL518SM", "inputs": {"fan1": 3000}})", Reading::Rpm, 0, 3000,
     0},
    {R"({"address": "0x2D", "chip": "GL518SM", "inputs": {"fan2": 1500}})", Reading::Rpm, 1, 1500,
     0},
    {R"({"address": "0x2D", "chip": "ALi M5897", "inputs": {"fan2": 2400}})", Reading::Rpm, 1, 2400,
     0},
    {R"({"address": "0x2D", "chip": "W83L784R", "registers": {"0x49": "0x13"}, "inputs": {"fan1": 800}})",
     Reading::Rpm, 0, 800, 4},
    {R"({"base": "0x290", "chip": "IT8712F", "registers": {"0x0B": "0x52"}, "inputs": {"fan2": 1500}})",
     Reading::Rpm, 1, 1500, 7},
    // Bit 4 of 0x04: the GL525SM's third fan, at divisor 8 from 0x06.
    {R"({"address": "0x2D", "chip": "GL525SM", "registers": {"0x04": "0x10", "0x06": "0x60"},
         "inputs": {"fan3": 700}})",
     Reading::Rpm, 2, 700, 3},
};

// The part on a board of its own, brought up as at start-up, and one read cycle.
double ReadBack(const InputCase& c) {
    SimSystem s(OnePartBoard(c.entry));
    StartUpThrough(*s, StartUpStep::Chip);
    EXPECT_NE(s->chip.ChipId, 0) << c.entry;
    ReadChip(*s);
    switch (c.reading) {
        case Reading::Volt:
            return ChipVolt(*s, c.slot);
        case Reading::Temp:
            return ChipTemp(*s, c.slot);
        case Reading::Rpm:
            break;
    }
    return ChipFanRpm(*s, c.slot);
}

class Inputs : public ::testing::TestWithParam<InputCase> {};

TEST_P(Inputs, ReadoutGivesTheInputBack) {
    const InputCase& c = GetParam();
    EXPECT_NEAR(ReadBack(c), c.input, c.tolerance) << c.entry;
}

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << nlohmann::json::parse(c.entry).dump();  // one line
}

INSTANTIATE_TEST_SUITE_P(Parts, Inputs, ::testing::ValuesIn(kCases), EntryName());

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
