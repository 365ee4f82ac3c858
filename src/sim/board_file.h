#pragma once
#include <memory>
#include <string>

#include "sim/machine.h"
#include "sim/pci_bus.h"

namespace kelvora::sim {

// Builds a machine from board-file text; `source` names it in error messages.
// Throws BoardError; nothing is half-loaded.
std::unique_ptr<Machine> LoadBoardText(const std::string& text, const std::string& source);

// A built-in board by name; throws BoardError, saying how a file is named, when
// there is none.
std::unique_ptr<Machine> LoadBuiltinBoard(const std::string& name);
// Anything containing '/' or ending in ".json" names a board file, not a built-in
// board.
bool IsBoardFilePath(const std::string& nameOrPath);

// The name a board's own settings are kept under: a built-in board's name, or the
// board file's name without its directory and ".json".
std::string BoardSettingsName(const std::string& nameOrPath);

// Parses "bb:dd.f" (hexadecimal); false when malformed or impossible.
bool ParsePciSlot(const std::string& text, PciSlot& slot);

}  // namespace kelvora::sim
