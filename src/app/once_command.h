#pragma once
#include <cstdio>

namespace kelvora {

struct System;

// `--once [--json]`: brings the system up as start-up does up to the alarm limits,
// with the registry only read, takes one reading, tests every channel once and
// prints the sixteen channels to `out`. Returns the process exit code.
[[nodiscard]] int RunOnceCommand(System& s, bool json, std::FILE* out);

}  // namespace kelvora
