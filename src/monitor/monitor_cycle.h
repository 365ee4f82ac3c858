#pragma once

namespace kelvora {

struct System;

// The window an evaluation is run for: the hidden window (timers, start-up, the
// closed property sheet) or the main window (a channel check box was clicked).
enum class CycleWindow { Hidden, Main };

// One monitor cycle. `timerMessage` is true for the timer-driven cycle: a new
// reading, tooltip and history record, the evaluation, the consecutive-cycle
// counters advanced, the warning and critical actions. False for an evaluation of
// the current readings against the current limits and selection: the channel states
// and the main window's lamps follow it, a condition no longer found ends, but no
// counter advances and no action runs.
void MonitorCycle(System& s, CycleWindow window, bool timerMessage);

}  // namespace kelvora
