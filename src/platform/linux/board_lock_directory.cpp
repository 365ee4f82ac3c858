/*
 * Builds a board's lock path from the outside in, giving up with an empty string at the first
 * directory refused.
 */
#include "platform/linux/board_lock_directory.h"

#include "platform/linux/lock_file_instance.h"
#include "platform/linux/private_directory.h"

namespace kelvora::linux_platform {

std::string BoardLockFolderName(const std::string& board) {
    // An empty name becomes "_" and "../x" becomes "_.._x", so the result stays one path
    // component.
    std::string name = board.empty() || board.front() == '.' ? "_" + board : board;
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return name;
}

std::string BoardLockDirectory(const char* runtimeDir, unsigned euid, const std::string& board,
                               std::string& why, const std::string& run, const std::string& tmp) {
    const std::string own = InstanceLockDirectory(runtimeDir, euid, why, run, tmp);
    if (own.empty())
        return "";
    const std::string boards = own + "/kelvora-boards";
    const std::string dir = boards + "/" + BoardLockFolderName(board);
    // The parent goes first because the board's folder lies inside it.
    if (!PrivateDirectory(boards, euid, true, why) || !PrivateDirectory(dir, euid, true, why))
        return "";
    return dir;
}

}  // namespace kelvora::linux_platform
