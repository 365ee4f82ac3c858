#pragma once

namespace kelvora {

struct System;

// Start-up entry of the chip subsystem: defaults, detection, profile, start of
// monitoring, SMSC probe.
void SetUpChip(System& s);
// The part of SetUpChip after detection, for the ChipId and ChipAccess in place:
// profile of the code with its register reads, start of monitoring, SMSC probe.
void ApplyChipProfile(System& s);
[[nodiscard]] const char* AltVoltLabel(const System& s);

}  // namespace kelvora
