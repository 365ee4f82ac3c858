// The fan-divisor and sensor-type fields the monitor code writes are held by the
// models as the parts hold them: what is written reads back, within each part's field
// widths, and the fan counts follow the new divisors.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/start_up.h"
#include "hw/io_driver.h"
#include "sensors/fan_divisors.h"
#include "sensors/readout.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora::test {
namespace {

std::string BoardPath(const std::string& stem) {
    return std::string(KELVORA_TEST_DIR) + "/boards/chips/" + stem + ".json";
}

// The fan 1 speed the board gives, or the parts' nominal speed.
double Fan1Rpm(const std::string& stem) {
    std::ifstream in(BoardPath(stem));
    const nlohmann::json board = nlohmann::json::parse(in);
    const nlohmann::json& entry = board.contains("isa") ? board["isa"][0] : board["smbus"][0];
    return entry.value("inputs", nlohmann::json::object()).value("fan1", 3000.0);
}

std::unique_ptr<SimSystem> StartOn(const std::string& stem) {
    auto s = std::make_unique<SimSystem>(BoardPath(stem));
    EXPECT_EQ(OpenIoDriver(**s), 1) << stem;
    StartUpThrough(**s, StartUpStep::Chip);
    return s;
}

struct DivisorCase {
    const char* board;
    int written[3];
    int readBack[3];
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const DivisorCase& c, std::ostream* os) {
    *os << c.board;
}

const DivisorCase kDivisors[] = {
    {"lm78-isa", {3, 2, 1}, {3, 2, 1}},
    {"lm78-smbus", {0, 3, 3}, {0, 3, 1}},  // the LM78's fan 3 keeps divisor 2
    {"mtp008-isa", {2, 3, 3}, {2, 3, 3}},
    {"w83781d-isa", {3, 1, 2}, {3, 1, 2}},
    {"w83782d-isa", {5, 2, 6}, {5, 2, 6}},
    {"w83782d-smbus", {7, 4, 0}, {7, 4, 0}},
    {"w83627hf-isa", {4, 7, 5}, {4, 7, 5}},
    {"w83783s-isa", {1, 6, 7}, {1, 6, 7}},
    {"as99127f-smbus", {2, 3, 0}, {2, 3, 0}},
    {"w83l784r-smbus", {6, 5, 0}, {6, 5, 1}},
    {"it8712f-isa", {7, 4, 0}, {7, 4, 1}},
    {"sis950-isa", {0, 1, 0}, {0, 1, 1}},
    {"lm80-smbus", {3, 0, 0}, {3, 0, 1}},
    {"lm81-smbus", {1, 3, 0}, {1, 3, 1}},
    {"lm87-smbus", {2, 2, 0}, {2, 2, 1}},
    {"gl518sm-smbus", {3, 1, 0}, {3, 1, 1}},
    {"gl520sm-smbus", {0, 2, 0}, {0, 2, 1}},
    {"gl525sm-smbus", {5, 1, 4}, {5, 1, 4}},
    {"ali-m5897-smbus", {5, 6, 0}, {5, 6, 1}},
};

class MonitorDivisors : public ::testing::TestWithParam<DivisorCase> {};

TEST_P(MonitorDivisors, WrittenDivisorsReadBack) {
    const DivisorCase& c = GetParam();
    auto s = StartOn(c.board);
    ASSERT_NE((*s)->chip.ChipId, 0);
    WriteFanDivisors(**s, c.written[0], c.written[1], c.written[2]);
    ReadFanDivisors(**s);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*s)->selections.fanDivExp[i], c.readBack[i]) << i;
    // The part counts at the new divisor: fan 1 reads the board's speed, or 0 where the
    // count overflows.
    ReadChip(**s);
    const int id = (*s)->chip.ChipId;
    const double clock = id == 0xB0 ? 960000 : (id & 0xF0) == 0x80 ? 480000 : 1350000;
    const double rpm = Fan1Rpm(c.board);
    const long count = std::lround(clock / (rpm * (1 << c.readBack[0])));
    if (count < 255) {
        EXPECT_NEAR((*s)->values.rpm[0], rpm, rpm / static_cast<double>(count) + 1) << c.board;
    } else {
        EXPECT_EQ((*s)->values.rpm[0], 0) << c.board;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, MonitorDivisors, ::testing::ValuesIn(kDivisors),
                         test::NameFrom<&DivisorCase::board>());

struct SensorTypeCase {
    const char* board;
    int written[3];
    int readBack[3];  // -1: the part does not report it (the value passed in stays)
};

TEST(MonitorSensorTypes, WrittenTypesReadBack) {
    const SensorTypeCase cases[] = {
        {"w83782d-isa", {1, 0, 1}, {1, 0, 1}},       {"w83627hf-isa", {0, 1, 1}, {0, 1, 1}},
        {"w83783s-isa", {1, 1, 0}, {1, 1, 0}},       {"it8712f-isa", {1, 0, 1}, {1, 0, 1}},
        {"sis950-isa", {0, 1, 0}, {0, 1, 0}},        {"w83l784r-smbus", {0, 1, 1}, {0, 1, -1}},
        {"ali-m5897-smbus", {1, 0, 0}, {1, -1, -1}},
    };
    for (const auto& c : cases) {
        auto s = StartOn(c.board);
        WriteSensorTypes(**s, c.written[0], c.written[1], c.written[2]);
        int32_t t[3] = {-1, -1, -1};
        ReadSensorTypes(**s, t);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t[i], c.readBack[i]) << c.board << " " << i;
    }
}

}  // namespace
}  // namespace kelvora::test
