#pragma once
#include <string_view>
#include <vector>

namespace kelvora::sim {

struct BuiltinBoard {
    std::string_view name;
    std::string_view text;
};

// The boards shipped in boards/, compiled into the program.
const std::vector<BuiltinBoard>& BuiltinBoards();

}  // namespace kelvora::sim
