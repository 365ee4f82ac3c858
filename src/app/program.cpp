#include "app/program.h"

#include <cstdio>
#include <string>

#include "sim/board_file.h"
#include "sim/builtin_boards.h"

namespace kelvora {

int RunProgram(int argc, char** argv) {
    std::string board = "demo";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list-boards") {
            for (const auto& b : sim::BuiltinBoards())
                std::printf("%.*s\n", static_cast<int>(b.name.size()), b.name.data());
            return 0;
        }
        if (a == "--board" && i + 1 < argc)
            board = argv[++i];
    }
    try {
        auto machine = sim::LoadBoard(board);
        std::printf("%s\n", machine->name.c_str());
    } catch (const sim::BoardError& e) {
        std::fprintf(stderr, "kelvora: %s\n", e.what());
        return 2;
    }
    return 0;
}

}  // namespace kelvora
