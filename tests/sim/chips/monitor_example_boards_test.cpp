// The monitor-chip boards of tests/boards/chips: each places one part, and the part is
// identified as the code its board name gives ("... (chip 0xNN)").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/start_up.h"
#include "sim/board_file.h"
#include "sim/chips/chip_route.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> BoardFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path(KELVORA_TEST_DIR) / "boards" / "chips")) {
        if (e.path().extension() != ".json")
            continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        // Only the monitor-chip boards name the code they are identified as.
        if (text.str().find("(chip 0x") != std::string::npos)
            files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

int CodeFromName(const std::string& name) {
    const auto at = name.find("(chip 0x");
    return at == std::string::npos ? -1 : std::stoi(name.substr(at + 8, 2), nullptr, 16);
}

class MonitorExampleBoards : public ::testing::TestWithParam<std::string> {};

TEST_P(MonitorExampleBoards, PartIsIdentifiedAsNamed) {
    std::ifstream in(GetParam());
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json board = nlohmann::json::parse(text.str());
    const int code = CodeFromName(board.at("name").get<std::string>());
    ASSERT_GT(code, 0) << GetParam();

    // The board's own start-up steps up to the chip set-up.
    test::SimSystem s(GetParam());
    StartUpThrough(*s, StartUpStep::Chip);
    EXPECT_EQ(s->chip.ChipId, code) << GetParam();
    EXPECT_EQ(s->chipAccess.method, board.contains("isa") ? 1 : 2) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Files, MonitorExampleBoards, ::testing::ValuesIn(BoardFiles()),
                         test::FileName());

}  // namespace
}  // namespace kelvora::test
