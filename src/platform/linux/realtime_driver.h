#pragma once

#include "platform/clock.h"
#include "platform/loop_window.h"
#include "platform/message_loop.h"
#include "platform/power.h"

namespace kelvora::linux_platform {

// Drives the message loop on the real clock: sleeps in poll() until the next timer
// is due, a power notification arrives, or SIGINT / SIGTERM arrives on
// `endSignals` (from OpenEndSignals, opened before the start-up so that a signal
// sent while the program starts waits for the loop), which runs the same destroy
// sequence as the Exit command. Returns the exit code of the quit message.
[[nodiscard]] int RunRealTime(MessageLoop& loop, LoopWindow& window, Clock& clock, Power* power,
                              int endSignals);

// Blocks SIGINT and SIGTERM and returns a non-blocking descriptor they arrive on
// instead (-1 when none can be made), so that a driver of the loop can end the
// program through the destroy sequence when one comes.
int OpenEndSignals();

}  // namespace kelvora::linux_platform
