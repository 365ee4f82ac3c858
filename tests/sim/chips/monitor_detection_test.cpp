// End to end: the example board of each monitor part, with the real detection, profile
// set-up and one read cycle. The part is found as the code its board name gives, and
// the read cycle shows the part's nominal inputs (core 2.0 V, 40 degrees, 3000 rpm).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/start_up.h"
#include "hw/io_driver.h"
#include "sensors/detect.h"
#include "sensors/readout.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora::test {
namespace {

namespace fs = std::filesystem;

// The monitor-chip boards: their names end in the code they are identified as.
std::vector<std::string> MonitorBoards() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path(KELVORA_TEST_DIR) / "boards" / "chips")) {
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("(chip 0x") != std::string::npos)
            files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class MonitorDetection : public ::testing::TestWithParam<std::string> {};

TEST_P(MonitorDetection, FoundAndReadAsNamed) {
    std::ifstream file(GetParam());
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json board = nlohmann::json::parse(text.str());
    const std::string name = board.at("name");
    const auto at = name.find("(chip 0x");
    ASSERT_NE(at, std::string::npos) << name;
    const int code = std::stoi(name.substr(at + 8, 2), nullptr, 16);
    const nlohmann::json& entry = board.contains("isa") ? board["isa"][0] : board["smbus"][0];
    const nlohmann::json inputs = entry.value("inputs", nlohmann::json::object());

    SimSystem s(GetParam());
    ASSERT_EQ(OpenIoDriver(*s), 1);
    StartUpThrough(*s, StartUpStep::Chip);
    ReadChip(*s);
    EXPECT_EQ(s->chip.ChipId, code);
    EXPECT_TRUE(name.starts_with(ChipName(*s))) << ChipName(*s);
    EXPECT_NEAR(s->values.temp[0], inputs.value("temp1", 40.0), 0.5) << ChipName(*s);
    if (inputs.contains("temp2")) {
        EXPECT_NEAR(s->values.temp[1], inputs["temp2"].get<double>(), 0.5) << ChipName(*s);
    }
    for (const char* in : {"in0", "in5"}) {
        if (inputs.contains(in)) {
            EXPECT_NEAR(s->values.volt[in[2] - '0'], inputs[in].get<double>(), 0.09) << in;
        }
    }
    if (s->profile.fanCount > 0) {
        const double rpm = inputs.value("fan1", 3000.0);
        EXPECT_NEAR(s->values.rpm[0], rpm, rpm / 100) << ChipName(*s);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, MonitorDetection, ::testing::ValuesIn(MonitorBoards()),
                         test::FileName());

}  // namespace
}  // namespace kelvora::test
