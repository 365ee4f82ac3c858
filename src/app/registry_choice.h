#pragma once
#include <string>

namespace kelvora {

// What the channels are read from, which decides where the settings live.
enum class SettingsOwner { Board, Hardware, Hwmon, Connect };

// The registry file a run uses: the one given (--registry), else the real machine's
// with --hardware, the kernel sensors' own with --hwmon (so that its channel choices
// never mix with the chip's defaults), else the simulated board's own file (so that
// trying a board never changes the settings of the machine it runs on); a client of
// the readings service (--connect) has a file of its own too.
std::string ChosenRegistryPath(SettingsOwner owner, const std::string& board,
                               const std::string& given);

}  // namespace kelvora
