#pragma once
#include <cstdio>

namespace kelvora {

struct System;

// `--once [--json]`: brings the system up as start-up does up to the alarm limits,
// with the registry only read, takes one reading, tests every channel once and
// prints the sixteen channels to `out`. Returns the process exit code.
int RunOnceCommand(System& s, bool json, std::FILE* out);

// Start-up from the board preparation to the alarm limits, with the registry the
// System is given; no log is opened and no timer started.
void StartUpToLimits(System& s);

}  // namespace kelvora
