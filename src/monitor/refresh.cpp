#include "monitor/refresh.h"

#include <cstdint>

#include "logs/log_files.h"
#include "sensors/addon_sensors.h"
#include "sensors/fan_divisors.h"
#include "sensors/readout.h"
#include "sensors/voltage_channels.h"
#include "system.h"

namespace kelvora {

namespace {

// Raw voltage slot i as an unsigned count.
int Raw(const System& s, int i) {
    return ChipRawVolt(s, i);
}

// Board makers put other dividers in front of the chip's inputs than the chip's
// reference design; the user names the board and these channels are recomputed.
void ApplyVoltDivider(System& s) {
    double* v = s.readings.volt;
    switch (s.settings.VoltDivider) {
        case 1:  // "Winbond"
            v[5] = Raw(s, 4) * 0.0608;
            v[6] = Raw(s, 6) * -0.0240794701986755;
            v[7] = Raw(s, 5) * -0.05562913907284769;
            break;
        case 2:  // "Tekram"
            v[7] = Raw(s, 5) * 0.06304;
            break;
        case 3:  // "Abit KA7"
            v[2] = (25 * Raw(s, 1) + 133) * 0.010730593607305935;
            break;
        case 4:  // "FIC AZ-11"
            v[0] = (25 * Raw(s, 0) + 133) * 0.00023782343987823439;
            v[2] = (25 * Raw(s, 1) + 133) * 0.000380517503805175;
            v[4] = (25 * Raw(s, 3) + 133) * 0.00076103500761035;
            v[5] = (25 * Raw(s, 4) + 133) * 0.0018645357686453577;
            break;
        case 5:  // "PC-Chips M590"
            v[0] = Raw(s, 0) * 0.016;
            v[3] = Raw(s, 1) * 0.013333333333333334;
            v[4] = Raw(s, 2) * 0.02688;
            v[5] = Raw(s, 3) * 0.064;
            break;
        case 6:  // "PC-Chips M599"
            v[5] = Raw(s, 0) * 0.0608;
            break;
        case 7:  // "QDI BX1": the +5V input sits behind the usual 0.0608 V/count divider
            v[0] = Raw(s, 0) * 0.01;
            v[1] = Raw(s, 1) * 0.01;
            v[4] = Raw(s, 3) * 0.0608;
            break;
        default:
            break;
    }
}

double TempSourceValue(System& s, int32_t code) {
    if (code >= 0x10 && code <= 0x12)
        return ChipTemp(s, code - 0x10);
    if (code >= 0x20 && code <= 0x27)
        return ReadLm75Temperature(s, code - 0x20, 0);
    if (code >= 0x30 && code <= 0x7F && (code & 0x0F) <= 8) {
        return ReadMax1617Temperature(s, code & 0x0F, (code >> 4) - 3);
    }
    if (code == 0xF0)
        return 25 - ChipTemp(s, 1) * 0.023255813953488372 * (-30);  // "Asus CUSL2"
    if (code == 0xF1)
        return ChipRawVolt(s, 1) * 0.627 - 1.88;  // "Tekram"
    return 0.0;  // none, a chip temperature the chip lacks, or an unknown code
}

// (nominal speed x percentage) x 0.01, truncated toward zero.
int32_t FanLimit(int32_t nominal, int32_t percent) {
    const double limit = static_cast<double>(static_cast<int64_t>(nominal) * percent) * 0.01;
    if (limit >= 2147483647.0)
        return INT32_MAX;
    if (limit <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(limit);
}

double NominalVolt(const Settings& st, int channel) {
    static constexpr double kFixed[4] = {5.0, 12.0, -5.0, -12.0};
    if (channel <= 3)
        return st.VoltNominal[channel];
    if (channel == 8)
        return st.VoltNominal[4];
    return kFixed[channel - 4];
}

}  // namespace

void RefreshVoltsAndFans(System& s) {
    const Settings& st = s.settings;
    WriteSensorTypes(s, st.TempDiode[0], st.TempDiode[1], st.TempDiode[2]);
    ReadChip(s);
    WriteFanDivisors(s, st.FanDivisor[0], st.FanDivisor[1], st.FanDivisor[2]);
    for (int ch = 0; ch < 9; ++ch)
        s.readings.volt[ch] = MappedVolt(s, ch);
    ApplyVoltDivider(s);
    const int fans = s.profile.fanCount < 3 ? s.profile.fanCount : 3;
    for (int i = 0; i < fans; ++i)
        s.readings.fan[i] = ChipFanRpm(s, i);
}

void RefreshTemps(System& s) {
    for (int k = 0; k < 4; ++k) {
        s.readings.temp[k] =
            TempSourceValue(s, s.settings.TempSensor[k]) + s.settings.TempOffset[k];
    }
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
        const double n = NominalVolt(st, ch);
        // For the negative rails the low limit stays the more negative one.
        const bool negative = ch == 6 || ch == 7;
        r.warnLow[ch] = n * (negative ? highW : lowW);
        r.warnHigh[ch] = n * (negative ? lowW : highW);
        r.critLow[ch] = n * (negative ? highC : lowC);
        r.critHigh[ch] = n * (negative ? lowC : highC);
    }
    // An absent channel never raises an alarm.
    for (int ch : {0, 1, 2, 6, 7, 8}) {
        if (MappedVolt(s, ch) == ChannelAbsent)
            st.CheckVolt[ch] = 0;
    }
    ArmHistoryLog(s);
}

}  // namespace kelvora
