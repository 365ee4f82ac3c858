#include <cstdio>
#include <string>

#include "app/commands.h"
#include "sim/board_file.h"
#include "sim/board_reader.h"
#include "sim/builtin_boards.h"

namespace kelvora {

// One line per built-in board: the name to give --board, then the board's own title.
int ListBoardsCommand(const Options&) {
    for (const sim::BuiltinBoard& b : sim::BuiltinBoards()) {
        const std::string name(b.name);
        std::string title;
        try {
            title = sim::LoadBoardText(std::string(b.text), "board " + name)->name;
        } catch (const sim::BoardError& e) {
            title = std::string("(cannot be loaded: ") + e.what() + ")";
        }
        std::printf("%-20s %s\n", name.c_str(), title.c_str());
    }
    return 0;
}

}  // namespace kelvora
