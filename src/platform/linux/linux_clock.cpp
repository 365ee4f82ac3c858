/*
 * Reads the monotonic clock as whole milliseconds and the wall clock as local calendar fields.
 */
#include "platform/linux/linux_clock.h"

#include <time.h>

namespace kelvora::linux_platform {

int64_t LinuxClock::MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

LocalTime LinuxClock::Now() {
    const time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    // tm counts years from 1900 and months from 0.
    return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace kelvora::linux_platform
