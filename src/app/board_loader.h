#pragma once
#include <memory>
#include <string>

#include "sim/machine.h"

namespace kelvora {

// A built-in board by name, or a board file by path (anything containing '/' or
// ending in ".json"): a regular file of at most 1 MiB, read without waiting on a
// FIFO. Throws sim::BoardError with a message that names the file and the fault.
[[nodiscard]] std::unique_ptr<sim::Machine> LoadBoard(const std::string& nameOrPath);

}  // namespace kelvora
