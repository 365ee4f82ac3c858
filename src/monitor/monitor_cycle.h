#pragma once

namespace kelvora {

struct System;

// The window an evaluation is run for: the hidden window (timers, start-up, the
// closed property sheet) or the main window (a channel check box was clicked).
enum class CycleWindow { Hidden, Main };

// One monitor cycle. `timerMessage` is true for the timer-driven cycle (a new
// reading, tooltip, history record and the warning actions); false for an
// evaluation of the current readings against the current limits.
void MonitorCycle(System& s, CycleWindow window, bool timerMessage);

}  // namespace kelvora
