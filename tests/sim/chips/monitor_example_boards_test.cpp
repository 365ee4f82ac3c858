// The monitor-chip boards of tests/boards/chips: each places one part, and the part is
// identified as the code its board name gives ("... (chip 0xNN)").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/board_file.h"
#include "sim/chips/chip_route.h"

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

    if (board.contains("isa")) {
        const auto m = sim::LoadBoard(GetParam());
        IsaRoute r(*m, 0x290);
        ASSERT_FALSE(r.Empty());
        EXPECT_EQ(IdentifyLm78Kind(r), code);
        return;
    }
    // The SMBus entries, placed on a bare bus (the host controller is modelled elsewhere).
    ASSERT_TRUE(board.contains("smbus_host"));
    sim::Machine m;
    const nlohmann::json& entry = board.at("smbus").at(0);
    sim::AddSmbusDevice(m, sim::BoardNode(entry, GetParam(), "/smbus/0"));
    int64_t address = 0;
    ASSERT_TRUE(sim::ParseIntegerText(entry.at("address").get<std::string>(), address));
    SmbusRoute r(m, static_cast<uint8_t>(address));
    const int found = IdentifyOnSmbus(r);
    if (code == 0xD8) {  // detection finds a 0xD0 part; its stepping makes it the ADM1028
        EXPECT_EQ(found, 0xD0);
        EXPECT_EQ(r.Read(0x3F) & 0xF0, 0xD0);
    } else {
        EXPECT_EQ(found, code);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MonitorExampleBoards, ::testing::ValuesIn(BoardFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = fs::path(info.param).stem().string();
                             for (char& c : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return n;
                         });

}  // namespace
}  // namespace kelvora::test
