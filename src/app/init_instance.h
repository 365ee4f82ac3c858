#pragma once

namespace kelvora {

struct System;
class HiddenWindow;
class MessageLoop;
class FrontEnd;

// What the entry found before the start-up sequence.
enum class Registration {
    Registered,       // this is the one monitoring instance and it has port access
    AnotherInstance,  // another monitoring instance runs: end, saying so
    NoPortAccess,     // port access cannot be had; the user has been told why
};

// Before the start-up sequence: the single-instance token (when the platform has one
// to take), then port access.
[[nodiscard]] Registration RegisterMainClass(System& s);

// The start-up of the monitor: the tray icon, the whole start-up sequence through the
// logs (app/start_up.h), the two timers and one cycle at once. Returns 1.
int InitInstance(System& s, HiddenWindow& window, MessageLoop& loop, FrontEnd& frontEnd);

}  // namespace kelvora
