#pragma once
#include <cstdint>

#include "monitor/readings.h"
#include "platform/channel_source.h"
#include "settings/settings.h"

namespace kelvora {

// Whether the channel is tested and shown as checked: the user's check, while the
// channel is read. A channel whose device is away is shown and tested as an absent one
// is, unchecked; its setting stays, so it is checked again when it reads again.
inline bool ChannelChecked(const Settings& st, const Readings& r, ChannelKind kind, int ch) {
    switch (kind) {
        case ChannelKind::Volt:
            return st.CheckVolt[ch] != 0 && !r.unread.volt[ch];
        case ChannelKind::Temp:
            return st.CheckTemp[ch] != 0 && !r.unread.temp[ch];
        case ChannelKind::Fan:
            break;
    }
    return st.CheckFan[ch] != 0 && !r.unread.fan[ch];
}

// The same as a setting's value (0 or 1), for the code that shows a check as one.
inline int32_t ChannelCheckedValue(const Settings& st, const Readings& r, ChannelKind kind,
                                   int ch) {
    return ChannelChecked(st, r, kind, ch) ? 1 : 0;
}

}  // namespace kelvora
