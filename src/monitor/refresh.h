#pragma once

namespace kelvora {

struct System;

void RefreshVoltsAndFans(System& s);
void RefreshTemps(System& s);
// One timer-driven reading: RefreshVoltsAndFans, then RefreshTemps. A bus lock that
// another program kept past its wait leaves every reading of the cycle as it was (a
// half-read cycle would show zeros where it could not read); the refusal is cleared
// first, so each cycle tries the locks again.
void RefreshReadings(System& s);
void ApplyLimits(System& s);

}  // namespace kelvora
