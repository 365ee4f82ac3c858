#pragma once
#include <cstdint>

namespace kelvora {

// A calendar date and time of day as the local clock shows it.
struct LocalTime {
    int year = 0, month = 0, day = 0;      // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;  // hour 0..23
};

// Time for the timers and the logs. The monotonic count drives the timers and does
// not advance while the machine sleeps; local time is what the logs stamp.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t MonotonicMs() = 0;
    virtual LocalTime Now() = 0;
};

}  // namespace kelvora
