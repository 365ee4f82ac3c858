#pragma once

namespace kelvora {

struct System;

// Start-up entry of the chip subsystem: defaults, detection, profile, start of
// monitoring, SMSC probe.
void SetUpChip(System& s);
const char* AltVoltLabel(const System& s);

}  // namespace kelvora
