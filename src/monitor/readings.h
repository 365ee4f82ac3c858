#pragma once
#include <cstdint>

namespace kelvora {

// The value an absent voltage channel reads (compared for equality).
inline constexpr double ChannelAbsent = 0.001;

// The sixteen channels in display units, with their alarm limits.
struct Readings {
    double volt[9] = {};
    double temp[4] = {};  // degrees Celsius, offsets applied
    int32_t fan[3] = {};
    double warnLow[9] = {}, warnHigh[9] = {};
    double critLow[9] = {}, critHigh[9] = {};
    int32_t tempWarn[4] = {}, tempCrit[4] = {};
    int32_t fanWarnBelow[3] = {}, fanCritBelow[3] = {};
};

}  // namespace kelvora
