#pragma once

namespace kelvora {

struct System;
class HiddenWindow;
class MessageLoop;
class FrontEnd;

// Before the start-up sequence: 0 when another monitoring instance runs (nothing is
// shown) or when port access cannot be obtained (the user has been told why); 1
// otherwise.
int RegisterMainClass(System& s);

// The start-up sequence, each step relying on the ones before it: board
// preparation, processor, SMBus host, chip, add-on sensors, defaults and settings,
// the chip's fan divisors and sensor types, limits, logs, timers and one cycle at
// once. Returns 1.
int InitInstance(System& s, HiddenWindow& window, MessageLoop& loop, FrontEnd& frontEnd);

}  // namespace kelvora
