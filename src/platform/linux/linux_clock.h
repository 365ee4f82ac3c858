#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace kelvora::linux_platform {

// CLOCK_MONOTONIC for the timers (it stands still while the machine sleeps) and the
// local time of the time zone in effect.
class LinuxClock : public Clock {
  public:
    int64_t MonotonicMs() override;
    LocalTime Now() override;
};

}  // namespace kelvora::linux_platform
