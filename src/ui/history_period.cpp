/*
 * Settles the two spinners of the history period after a move, working on a copy and returning it.
 */
#include "ui/history_period.h"

namespace kelvora {

namespace {

constexpr int32_t kBorrowPosition = 0;
constexpr int32_t kZeroSeconds = 1;
constexpr int32_t kFiveSeconds = 2;
constexpr int32_t kFiftyFiveSeconds = 12;

}  // namespace

HistoryPeriodSpinners SettleHistoryPeriod(HistoryPeriodSpinners p) {
    int32_t& m = p.minutes;
    int32_t& s = p.secondsPosition;
    if (s == kBorrowPosition) {
        if (m > 0) {
            --m;
            s = kFiftyFiveSeconds;
        } else {
            s = kFiveSeconds;  // nothing to borrow from: the shortest period
        }
    } else if (s == kSecondsPositionHighest) {
        // At the top only the seconds fall back, so 99:55 stays 99:55.
        if (m >= kHistoryMinutesHighest) {
            s = kFiftyFiveSeconds;
        } else {
            ++m;
            s = kZeroSeconds;
        }
    } else if (s <= kZeroSeconds && m == 0) {
        // Position 0 was handled above, so this catches position 1 and negative ones.
        s = kFiveSeconds;
    }
    return p;
}

}  // namespace kelvora
