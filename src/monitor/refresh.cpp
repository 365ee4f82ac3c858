#include "monitor/refresh.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "logs/log_files.h"
#include "settings/voltage_channels.h"
#include "system.h"

namespace kelvora {

namespace {

// (nominal speed x percentage) x 0.01, truncated toward zero.
int32_t FanLimit(int32_t nominal, int32_t percent) {
    const double limit = static_cast<double>(static_cast<int64_t>(nominal) * percent) * 0.01;
    if (limit >= 2147483647.0)
        return INT32_MAX;
    if (limit <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(limit);
}

}  // namespace

// A channel the source could not read reads as an absent one: a voltage the absent
// value, a fan 0 rpm, a temperature 0 degrees before its offset.
void RefreshVoltsAndFans(System& s) {
    Readings& r = s.readings;
    ChannelValues v;
    std::copy(std::begin(r.volt), std::end(r.volt), std::begin(v.volt));
    std::copy(std::begin(r.fan), std::end(r.fan), std::begin(v.fan));
    s.source->ReadVoltsAndFans(v);
    for (int ch = 0; ch < kVoltChannelCount; ++ch) {
        r.unread.volt[ch] = s.source->Unread(ChannelKind::Volt, ch);
        r.volt[ch] = r.unread.volt[ch] ? ChannelAbsent : v.volt[ch];
    }
    for (int i = 0; i < kFanChannelCount; ++i) {
        r.unread.fan[i] = s.source->Unread(ChannelKind::Fan, i);
        r.fan[i] = r.unread.fan[i] ? 0 : v.fan[i];
    }
}

void RefreshTemps(System& s) {
    Readings& r = s.readings;
    ChannelValues v;
    s.source->ReadTemps(v);
    for (int k = 0; k < kTempChannelCount; ++k) {
        r.unread.temp[k] = s.source->Unread(ChannelKind::Temp, k);
        r.temp[k] = (r.unread.temp[k] ? 0.0 : v.temp[k]) + s.settings.TempOffset[k];
    }
}

void RefreshReadings(System& s) {
    s.source->StartCycle();
    const Readings before = s.readings;
    RefreshVoltsAndFans(s);
    RefreshTemps(s);
    if (!s.source->Kept())
        s.readings = before;
}

void ApplyLimits(System& s) {
    Settings& st = s.settings;
    Readings& r = s.readings;
    for (int i = 0; i < 3; ++i) {
        r.fanWarnBelow[i] = FanLimit(st.FanNominal[i], st.FanWarnBelow);
        r.fanCritBelow[i] = FanLimit(st.FanNominal[i], st.FanCriticalBelow);
    }
    for (int k = 0; k < 4; ++k) {
        r.tempWarn[k] = st.TempUpper[k];
        r.tempCrit[k] = st.TempCritical[k];
    }
    const double lowW = 1 - st.VoltWarnThreshold * 0.01, highW = 1 + st.VoltWarnThreshold * 0.01;
    const double lowC = 1 - st.VoltCriticalThreshold * 0.01,
                 highC = 1 + st.VoltCriticalThreshold * 0.01;
    for (int ch = 0; ch < 9; ++ch) {
        const double n = VoltChannelNominal(st, ch);
        // For the negative rails the low limit stays the more negative one.
        const bool negative = ch == 6 || ch == 7;
        r.warnLow[ch] = n * (negative ? highW : lowW);
        r.warnHigh[ch] = n * (negative ? lowW : highW);
        r.critLow[ch] = n * (negative ? highC : lowC);
        r.critHigh[ch] = n * (negative ? lowC : highC);
    }
    // An absent channel never raises an alarm. A channel whose device is away keeps
    // its check: it raises nothing while unread and is checked again on its return.
    for (int ch = 0; ch < kVoltChannelCount; ++ch) {
        if (!s.source->Has(ChannelKind::Volt, ch) && !s.source->Unread(ChannelKind::Volt, ch))
            st.CheckVolt[ch] = 0;
    }
    ArmHistoryLog(s);
}

}  // namespace kelvora
