#pragma once
#include <cstdint>

namespace kelvora {

enum class AlarmLevel { Normal, Warning, Critical };

// Alarm state kept between monitor cycles.
struct AlarmState {
    int32_t voltInWarning[9] = {};
    int32_t tempInWarning[4] = {};
    int32_t fanInWarning[3] = {};
    // Per channel: checked and outside the critical band in the latest evaluation
    // (the fans' entries keep their values when an evaluation skips the fans).
    int32_t voltInCritical[9] = {};
    int32_t tempInCritical[4] = {};
    int32_t fanInCritical[3] = {};
    int32_t anyWarning = 0;
    int32_t anyCritical = 0;
    int32_t warningCount = 0;
    int32_t criticalCount = 0;
    int32_t blinkPhase = 0;
    bool fanHold = false;
};

}  // namespace kelvora
