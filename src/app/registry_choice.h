#pragma once
#include <string>

namespace kelvora {

// The registry file a run uses: the one given (--registry), else the real machine's
// with --hardware, else the simulated board's own file (so that trying a board never
// changes the settings of the machine it runs on).
std::string ChosenRegistryPath(bool hardware, const std::string& board, const std::string& given);

}  // namespace kelvora
