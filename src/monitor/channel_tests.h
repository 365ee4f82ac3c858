#pragma once

namespace kelvora {

struct System;

// The warning and critical tests of every checked channel against its limits: sets
// the per-channel warning flags, anyWarning and anyCritical. The fans are tested
// unless fanHold is set, and always when `mainWindow` is true (an evaluation asked
// for by the open main window).
void EvaluateChannelTests(System& s, bool mainWindow);

}  // namespace kelvora
