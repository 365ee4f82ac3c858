#include "sim/virtual_clock.h"

#include <cstdio>

namespace kelvora::sim {

namespace {

// Proleptic Gregorian calendar: days since 1970-01-01 and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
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
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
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
    const int64_t seconds = startSecond_ + ElapsedMs() / 1000;
    LocalTime t;
    CivilFromDays(startDays_ + seconds / 86400, t);
    const int64_t inDay = seconds % 86400;
    t.hour = static_cast<int>(inDay / 3600);
    t.minute = static_cast<int>(inDay / 60 % 60);
    t.second = static_cast<int>(inDay % 60);
    return t;
}

bool ParseLocalTime(const char* text, LocalTime& t) {
    int used = 0;
    LocalTime p;
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%n", &p.year, &p.month, &p.day, &p.hour,
                    &p.minute, &p.second, &used) != 6 ||
        text[used] != '\0') {
        return false;
    }
    if (p.year < 1 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DaysInMonth(p.year, p.month) || p.hour > 23 || p.minute > 59 || p.second > 59 ||
        p.hour < 0 || p.minute < 0 || p.second < 0) {
        return false;
    }
    t = p;
    return true;
}

}  // namespace kelvora::sim
