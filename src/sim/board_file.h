#pragma once
#include <memory>
#include <string>

#include "sim/machine.h"
#include "sim/pci_bus.h"

namespace kelvora::sim {

// Builds a machine from board-file text; `source` names it in error messages.
// Throws BoardError; nothing is half-loaded.
std::unique_ptr<Machine> LoadBoardText(const std::string& text, const std::string& source);

// A built-in board by name, or a board file by path (anything containing '/' or
// ending in ".json" is a path).
std::unique_ptr<Machine> LoadBoard(const std::string& nameOrPath);

// Parses "bb:dd.f" (hexadecimal); false when malformed or impossible.
bool ParsePciSlot(const std::string& text, PciSlot& slot);

}  // namespace kelvora::sim
