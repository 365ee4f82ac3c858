#pragma once
#include "app/options.h"

namespace kelvora {

// The whole program on the virtual clock for --simulate's time; 0, or 2 for bad input.
[[nodiscard]] int RunSimulate(const Options& options);
// The monitoring program on the real clock; returns the exit code.
[[nodiscard]] int RunMonitor(const Options& options);

}  // namespace kelvora
