#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/event_trace.h"
#include "platform/loop_window.h"
#include "platform/message_loop.h"
#include "sim/machine.h"
#include "sim/sim_runtime.h"
#include "sim/timeline.h"
#include "sim/virtual_clock.h"

namespace kelvora::sim {

// Drives the message loop on the virtual clock: jumps straight to whatever is due
// next (a timer, or an entry of the board's timeline), so a day of monitoring takes
// a fraction of a second. Suspend requests and timeline suspends put the machine to
// sleep for the board's "suspend_seconds": no timer runs meanwhile.
class VirtualDriver {
  public:
    VirtualDriver(MessageLoop& loop, LoopWindow& window, Machine& machine, VirtualClock& clock,
                  SimPower& power, EventTrace* trace)
        : loop_(loop),
          window_(window),
          machine_(machine),
          clock_(clock),
          power_(power),
          trace_(trace) {}

    // Runs until `elapsedMs` since the start (sleep included), or until the program
    // quits or the machine is powered off. False when the run ended early.
    bool RunUntil(int64_t elapsedMs);

  private:
    void AfterWork();
    void Sleep();
    void Apply(const TimelineEntry& e);
    int64_t SleptMs() const { return clock_.ElapsedMs() - clock_.MonotonicMs(); }

    MessageLoop& loop_;
    LoopWindow& window_;
    Machine& machine_;
    VirtualClock& clock_;
    SimPower& power_;
    EventTrace* trace_;
    size_t next_ = 0;  // the next timeline entry
};

}  // namespace kelvora::sim
