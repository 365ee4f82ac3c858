#pragma once

namespace kelvora {

struct System;

// The warning and critical tests of every checked channel against the limits of
// the readings: clears and sets anyWarning and anyCritical and the per-channel
// flags. The fans are skipped while fanHold is set, unless the main window asked.
void EvaluateChannelTests(System& s, bool mainWindow);

}  // namespace kelvora
