#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/clock.h"
#include "platform/event_trace.h"

namespace kelvora {

// The --trace lines: local time, the monotonic seconds since the start (which stand
// still while the machine sleeps), then the event.
class StreamTrace : public EventTrace {
  public:
    StreamTrace(Clock& clock, std::FILE* out)
        : clock_(clock), out_(out), startMs_(clock.MonotonicMs()) {}
    void Line(const char* text) override;

  private:
    Clock& clock_;
    std::FILE* out_;
    int64_t startMs_;
};

}  // namespace kelvora
