#pragma once
#include <cstdint>

namespace kelvora {

// The value an absent voltage channel reads (compared for equality).
inline constexpr double ChannelAbsent = 0.001;

// The channels the last reading could not read although the settings count on them
// (the source's device gone): they read, show and test as absent channels do, and
// their settings stay as they are for their return.
struct UnreadChannels {
    bool volt[9] = {};
    bool temp[4] = {};
    bool fan[3] = {};
};

// The sixteen channels in display units, with their alarm limits.
struct Readings {
    double volt[9] = {};
    double temp[4] = {};  // degrees Celsius, offsets applied
    int32_t fan[3] = {};
    double warnLow[9] = {}, warnHigh[9] = {};
    double critLow[9] = {}, critHigh[9] = {};
    int32_t tempWarn[4] = {}, tempCrit[4] = {};
    int32_t fanWarnBelow[3] = {}, fanCritBelow[3] = {};
    UnreadChannels unread;
};

}  // namespace kelvora
