#pragma once
#include <cstdint>
#include <cstdio>

namespace kelvora {

// The two log streams and the history timing.
struct LogState {
    std::FILE* eventLog = nullptr;
    std::FILE* historyLog = nullptr;
    int32_t historyCountdown = 0;
    int32_t historyArmed = 0;
    int32_t historyPeriodSeen = 0;
};

}  // namespace kelvora
