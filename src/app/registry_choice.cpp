/*
 * Settles which file holds a run's settings: a given path is returned unchanged, otherwise the
 * owner selects a default, and `board` matters only for a simulated board.
 */
#include "app/registry_choice.h"

#include "platform/linux/registry_path.h"
#include "sim/board_file.h"

namespace kelvora {

std::string ChosenRegistryPath(SettingsOwner owner, const std::string& board,
                               const std::string& given) {
    if (!given.empty())
        return given;
    switch (owner) {
        case SettingsOwner::Hardware:
            return linux_platform::DefaultRegistryPath();
        case SettingsOwner::Hwmon:
            return linux_platform::DefaultHwmonRegistryPath();
        case SettingsOwner::Connect:
            return linux_platform::DefaultConnectRegistryPath();
        case SettingsOwner::Board:
            break;
    }
    // Board breaks out of the switch to here, as would a value without a case.
    return linux_platform::DefaultBoardRegistryPath(sim::BoardSettingsName(board));
}

}  // namespace kelvora
