#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace kelvora::sim {

// The clock of a simulated run. Time moves only when the driver moves it. While the
// machine sleeps the monotonic count stands still (as a suspended machine's does)
// and only the local time moves on.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(const LocalTime& start);

    int64_t MonotonicMs() override { return monotonicMs_; }
    LocalTime Now() override;

    void AdvanceTo(int64_t monotonicMs);
    void Sleep(int64_t ms) { sleptMs_ += ms; }
    // Time since the start of the run, sleep included.
    int64_t ElapsedMs() const { return monotonicMs_ + sleptMs_; }

  private:
    int64_t startDays_ = 0;    // days since 1970-01-01 of the start date
    int64_t startSecond_ = 0;  // second of that day
    int64_t monotonicMs_ = 0;
    int64_t sleptMs_ = 0;
};

}  // namespace kelvora::sim
