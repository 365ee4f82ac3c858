#pragma once

#include "platform/power.h"

namespace kelvora {

// The window that a driver of the message loop delivers to: the due timers, the
// power notifications, the posted messages, and the end the user asks for.
class LoopWindow {
  public:
    virtual ~LoopWindow() = default;
    virtual void OnTimer(int id) = 0;
    virtual void OnPower(PowerEvent event) = 0;
    // Takes every posted message in turn.
    virtual void DispatchPosted() = 0;
    // The destroy sequence, as the Exit command runs it.
    virtual void Destroy() = 0;
};

}  // namespace kelvora
