#pragma once
#include <cstdint>

#include "platform/clock.h"
#include "platform/event_trace.h"
#include "platform/text_output.h"

namespace kelvora {

// The --trace lines: local time, the monotonic seconds since the start (which stand
// still while the machine sleeps), then the event. Each line is written as a whole
// and without waiting for the reader; nothing is allocated.
class StreamTrace : public EventTrace {
  public:
    StreamTrace(Clock& clock, TextOutput& out)
        : clock_(clock), out_(out), startMs_(clock.MonotonicMs()) {}
    void Line(const char* text) override;

  private:
    Clock& clock_;
    TextOutput& out_;
    int64_t startMs_;
};

}  // namespace kelvora
