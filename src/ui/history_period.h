#pragma once
#include <cstdint>

namespace kelvora {

// The history period on the Tasks page's two spinners: whole minutes (0 to 99) and
// the seconds spinner's position (1 to 12 for 0 to 55 seconds in steps of 5; 0 and
// 13 exist only to step into the minutes).
struct HistoryPeriodSpinners {
    int32_t minutes = 0;
    int32_t secondsPosition = 1;
    bool operator==(const HistoryPeriodSpinners&) const = default;
};

inline constexpr int32_t kHistoryMinutesHighest = 99;
inline constexpr int32_t kSecondsPositionHighest = 13;

// The spinners after one of them moved: position 0 borrows a minute (m:00 down to
// (m - 1):55), 13 carries one (m:55 up to (m + 1):00), and with 0 minutes the period
// never falls below 5 seconds, whatever was stored (a LogIntervalSec below 0 with
// LogInterval 0 shows, and is stored as, 0:05). At 99 minutes 55 seconds the period
// stops: a further step up leaves it there, as the minutes can go no higher.
HistoryPeriodSpinners SettleHistoryPeriod(HistoryPeriodSpinners spinners);

}  // namespace kelvora
