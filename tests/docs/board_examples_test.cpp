// The whole boards shown in docs/boards.md must load, so the documentation cannot drift
// from the board reader.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sim/board_file.h"
#include "sim/board_reader.h"
#include "sim/chips/catalog.h"

namespace docs {
namespace {

struct JsonBlock {
    int line;  // line of the opening fence
    std::string text;
};

// Every ```json fenced block of a Markdown text.
std::vector<JsonBlock> JsonBlocks(std::istream& in) {
    std::vector<JsonBlock> blocks;
    std::string line;
    int number = 0;
    bool inside = false;
    while (std::getline(in, line)) {
        ++number;
        if (!inside && line.rfind("```json", 0) == 0) {
            blocks.push_back({number, ""});
            inside = true;
        } else if (inside && line.rfind("```", 0) == 0) {
            inside = false;
        } else if (inside) {
            blocks.back().text += line + "\n";
        }
    }
    return blocks;
}

// A whole board is a JSON object with a "name"; the other blocks are parts of one.
bool IsWholeBoard(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    return !json.is_discarded() && json.is_object() && json.contains("name");
}

TEST(BoardsDoc, EveryWholeBoardLoads) {
    const std::string path = KELVORA_TEST_DIR "/../docs/boards.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    int boards = 0;
    for (const JsonBlock& block : JsonBlocks(in)) {
        if (!IsWholeBoard(block.text))
            continue;
        ++boards;
        const std::string source = "docs/boards.md:" + std::to_string(block.line);
        try {
            EXPECT_NE(kelvora::sim::LoadBoardText(block.text, source), nullptr) << source;
        } catch (const std::exception& e) {
            ADD_FAILURE() << source << ": " << e.what();
        }
    }
    // The reference shows a worked example for each part of a board.
    EXPECT_GE(boards, 6);
}

// Every part a board file can name is in the reference, spelled as the "chip" key takes it.
TEST(BoardsDoc, NamesEveryChip) {
    std::ifstream in(KELVORA_TEST_DIR "/../docs/boards.md");
    ASSERT_TRUE(in);
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto* list :
         {&kelvora::sim::MonitorChipEntries(), &kelvora::sim::OtherChipEntries()}) {
        ASSERT_FALSE(list->empty());
        for (const kelvora::sim::ChipEntry& e : *list) {
            const std::string quoted = std::string("`\"") + e.name + "\"`";
            EXPECT_NE(doc.find(quoted), std::string::npos) << e.name;
        }
    }
}

// The extraction itself: a broken board in a fence must be seen, a fragment skipped.
TEST(BoardsDoc, ExtractionFindsBoardsAndSkipsFragments) {
    std::istringstream text(
        "intro\n```json\n{\"name\": \"b\", \"isa\": [{\"base\": \"0x290\", \"chip\": \"LM80\"}]}\n"
        "```\n```json\n\"registry\": {\"A\": 1}\n```\n```\nnot json\n```\n");
    const std::vector<JsonBlock> blocks = JsonBlocks(text);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].line, 2);
    EXPECT_TRUE(IsWholeBoard(blocks[0].text));
    EXPECT_FALSE(IsWholeBoard(blocks[1].text));
    EXPECT_THROW(kelvora::sim::LoadBoardText(blocks[0].text, "x"), kelvora::sim::BoardError);
}

}  // namespace
}  // namespace docs
