#pragma once
#include <cstdint>

namespace kelvora {

enum class AlarmLevel { Normal, Warning, Critical };

// Alarm state kept between monitor cycles.
struct AlarmState {
    bool voltInWarning[9] = {};
    bool tempInWarning[4] = {};
    bool fanInWarning[3] = {};
    // Per channel: checked and outside the critical band in the latest evaluation
    // (the fans' entries keep their values when an evaluation skips the fans).
    bool voltInCritical[9] = {};
    bool tempInCritical[4] = {};
    bool fanInCritical[3] = {};
    bool anyWarning = false;
    bool anyCritical = false;
    int32_t warningCount = 0;
    int32_t criticalCount = 0;
    bool blinkPhase = false;  // the bright half of the blink: the lamps red, the beep on
    bool fanHold = false;
};

}  // namespace kelvora
