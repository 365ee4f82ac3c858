#pragma once

namespace kelvora {

struct System;

// The actions of a warning that has lasted two cycles or more.
void WarningActions(System& s);
// The actions of a critical condition that has lasted seven cycles or more.
void CriticalActions(System& s);
// The alarm half of the 200-ms tick: blink phase and speaker rhythm.
void BlinkTickAlarm(System& s);

}  // namespace kelvora
