/*
 * Builds a simulated machine from a built-in board's name or from the text of a board file.
 */
#include "app/board_loader.h"

#include "platform/linux/regular_file.h"
#include "sim/board_file.h"
#include "sim/board_reader.h"

namespace kelvora {

std::unique_ptr<sim::Machine> LoadBoard(const std::string& nameOrPath) {
    if (!sim::IsBoardFilePath(nameOrPath))
        return sim::LoadBuiltinBoard(nameOrPath);
    using namespace linux_platform;
    std::string text;
    const FileRead read = ReadRegularFile(nameOrPath, kMaxInputFileBytes, text);
    // A failed read is thrown as the same type as a bad board, so LoadBoardOrSay needs one catch.
    if (read != FileRead::kRead)
        throw sim::BoardError(nameOrPath + ": " + DescribeFileRead(read, kMaxInputFileBytes));
    return sim::LoadBoardText(text, nameOrPath);
}

}  // namespace kelvora
