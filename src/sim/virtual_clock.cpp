/*
 * Keeps simulated time as two counts, awake and slept milliseconds, on top of a start day and
 * second. Calendar fields are worked out only when Now is called, from the sum of both.
 */
#include "sim/virtual_clock.h"

namespace kelvora::sim {

namespace {

// Proleptic Gregorian calendar: days since 1970-01-01 and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so the leap day falls last and January and February belong to the
    // year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, LocalTime& t) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out leap days before dividing; without the last term day 146096, the era's last, would
    // give year 400 instead of 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
}

}  // namespace

VirtualClock::VirtualClock(const LocalTime& start)
    : startDays_(DaysFromCivil(start.year, start.month, start.day)),
      startSecond_(start.hour * 3600 + start.minute * 60 + start.second) {}

void VirtualClock::AdvanceTo(int64_t monotonicMs) {
    if (monotonicMs > monotonicMs_)
        monotonicMs_ = monotonicMs;
}

LocalTime VirtualClock::Now() {
    // Can pass 86400: a start at 23:59:59 plus one second gives the next day, second 0.
    const int64_t seconds = startSecond_ + ElapsedMs() / 1000;
    LocalTime t;
    CivilFromDays(startDays_ + seconds / 86400, t);
    const int64_t inDay = seconds % 86400;
    t.hour = static_cast<int>(inDay / 3600);
    t.minute = static_cast<int>(inDay / 60 % 60);
    t.second = static_cast<int>(inDay % 60);
    return t;
}

}  // namespace kelvora::sim
