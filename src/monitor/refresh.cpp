/*
 * Fills the readings from the sensors and derives the alarm limits from the settings. On the timer
 * path RefreshVoltsAndFans reads the chip before RefreshTemps picks a source for each temperature,
 * and a refused bus lock brings back the previous readings. ApplyLimits stands apart from that
 * path: it has to run again when the settings it uses change, and it can also change the settings
 * by unchecking absent voltage channels.
 */
#include "monitor/refresh.h"

#include <cstdint>

#include "logs/log_files.h"
#include "monitor/board_corrections.h"
#include "sensors/addon_sensors.h"
#include "sensors/fan_divisors.h"
#include "sensors/readout.h"
#include "sensors/voltage_slots.h"
#include "settings/voltage_channels.h"
#include "system.h"

namespace kelvora {

namespace {

double TempSourceValue(System& s, int32_t code) {
    if (code >= 0x10 && code <= 0x12)
        return ChipTemp(s, code - 0x10);
    if (code >= 0x20 && code <= 0x27)
        return ReadLm75Temperature(s, code - 0x20, 0);
    // The low digit becomes the first argument and the high digit less 3 the second: 0x42 passes 2
    // and 1. Low digits above 8 end at the 0.0 below.
    if (code >= 0x30 && code <= 0x7F && (code & 0x0F) <= 8) {
        return ReadMax1617Temperature(s, code & 0x0F, (code >> 4) - 3);
    }
    double degrees = 0.0;
    if (BoardFormulaTemperature(code, s.values.temp, s.raw, degrees))
        return degrees;
    return 0.0;  // none, a chip temperature the chip lacks, or an unknown code
}

// (nominal speed x percentage) x 0.01, truncated toward zero.
int32_t FanLimit(int32_t nominal, int32_t percent) {
    // The product is formed in 64 bits because two 32-bit factors can overflow 32. A nominal 5000
    // at 75 percent gives 375000 x 0.01 = 3750.
    const double limit = static_cast<double>(static_cast<int64_t>(nominal) * percent) * 0.01;
    // Converting a double outside the int32_t range is undefined behaviour, so both ends are
    // clamped before the cast.
    if (limit >= 2147483647.0)
        return INT32_MAX;
    if (limit <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(limit);
}

}  // namespace

void RefreshVoltsAndFans(System& s) {
    const Settings& st = s.settings;
    WriteSensorTypes(s, st.TempDiode[0], st.TempDiode[1], st.TempDiode[2]);
    ReadChip(s);
    WriteFanDivisors(s, st.FanDivisor[0], st.FanDivisor[1], st.FanDivisor[2]);
    for (int ch = 0; ch < 9; ++ch)
        s.readings.volt[ch] = MappedVolt(s, ch);
    // Has to follow the mapping loop, which would otherwise overwrite the board's voltages.
    ApplyVoltDivider(s.settings.VoltDivider, s.raw, s.readings.volt);
    // Readings has room for three fans, so a larger profile count is cut; entries past a smaller
    // count keep their values.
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

void RefreshReadings(System& s) {
    s.smbusHost.lockRefused = false;
    s.chipAccess.isaLockRefused = false;
    // The copy includes the limits, but the two refresh functions assign only volt, fan and temp,
    // so restoring it undoes just those.
    const Readings before = s.readings;
    RefreshVoltsAndFans(s);
    RefreshTemps(s);
    if (s.smbusHost.lockRefused || s.chipAccess.isaLockRefused)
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
    // Thresholds are percentages: 10 gives the factors 0.9 and 1.1.
    const double lowW = 1 - st.VoltWarnThreshold * 0.01, highW = 1 + st.VoltWarnThreshold * 0.01;
    const double lowC = 1 - st.VoltCriticalThreshold * 0.01,
                 highC = 1 + st.VoltCriticalThreshold * 0.01;
    for (int ch = 0; ch < 9; ++ch) {
        const double n = VoltChannelNominal(st, ch);
        // For the negative rails the low limit stays the more negative one.
        const bool negative = ch == 6 || ch == 7;
        // For a nominal -12 at 10 percent, low is -12 x 1.1 = -13.2 and high is -12 x 0.9 = -10.8.
        // Without the swap low would lie above high, and every voltage would fail a test.
        r.warnLow[ch] = n * (negative ? highW : lowW);
        r.warnHigh[ch] = n * (negative ? lowW : highW);
        r.critLow[ch] = n * (negative ? highC : lowC);
        r.critHigh[ch] = n * (negative ? lowC : highC);
    }
    // An absent channel never raises an alarm.
    for (int ch : {0, 1, 2, 6, 7, 8}) {
        // This clears the setting itself, so the channel stays unchecked until something sets it
        // again.
        if (MappedVolt(s, ch) == ChannelAbsent)
            st.CheckVolt[ch] = 0;
    }
    ArmHistoryLog(s);
}

}  // namespace kelvora
