#pragma once

#include "platform/clock.h"
#include "platform/loop_window.h"
#include "platform/message_loop.h"
#include "platform/power.h"

namespace kelvora::linux_platform {

// Drives the message loop on the real clock: sleeps in poll() until the next timer
// is due, a power notification arrives, or SIGINT / SIGTERM asks the program to
// end, which runs the same destroy sequence as the Exit command. Returns the exit
// code of the quit message.
[[nodiscard]] int RunRealTime(MessageLoop& loop, LoopWindow& window, Clock& clock, Power* power);

}  // namespace kelvora::linux_platform
