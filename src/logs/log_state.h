#pragma once
#include <cstdint>
#include <cstdio>

namespace kelvora {

// The two log streams and the history timing.
struct LogState {
    std::FILE* eventLog = nullptr;
    std::FILE* historyLog = nullptr;
    // Counted in 64 bits: a hand-stored LogInterval of any 32-bit value gives a
    // period that fits, and the countdown can neither wrap nor stop.
    int64_t historyCountdown = 0;
    int32_t historyArmed = 0;
    int64_t historyPeriodSeen = 0;
};

}  // namespace kelvora
