/*
 * Picks the registry path by first match, so a given file wins even with --hardware, and the board
 * matters only without either.
 */
#include "app/registry_choice.h"

#include "platform/linux/registry_path.h"
#include "sim/board_file.h"

namespace kelvora {

std::string ChosenRegistryPath(bool hardware, const std::string& board, const std::string& given) {
    if (!given.empty())
        return given;
    if (hardware)
        return linux_platform::DefaultRegistryPath();
    return linux_platform::DefaultBoardRegistryPath(sim::BoardSettingsName(board));
}

}  // namespace kelvora
