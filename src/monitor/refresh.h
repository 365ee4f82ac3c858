#pragma once

namespace kelvora {

struct System;

void RefreshVoltsAndFans(System& s);
void RefreshTemps(System& s);
// One timer-driven reading: RefreshVoltsAndFans, then RefreshTemps. A bus lock that
// another program kept past its wait leaves every reading of the cycle as it was (a
// half-read cycle would show zeros where it could not read); the refusal is cleared
// first, so each cycle tries the locks again. The readings of before stand for two
// such cycles; before the run's first reading (which the first cycle tries for a few
// times) and once they are older, every channel is not read: absent values, no alarm.
// The sixth such cycle in a row is said on the platform's warnings and in the event
// log, once, and the first reading after it too.
void RefreshReadings(System& s);
void ApplyLimits(System& s);

}  // namespace kelvora
