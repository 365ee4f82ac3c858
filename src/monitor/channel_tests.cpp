/*
 * Compares the current readings with their limits and leaves the results in the alarm state, where
 * the monitor cycle counts them and the event log picks its lines. Each group's loop hands its
 * channels to Record, which stores both flags and raises the shared summaries.
 */
#include "monitor/channel_tests.h"

#include "monitor/channel_checked.h"
#include "system.h"

namespace kelvora {

namespace {

// Records one channel's two test results; only a checked channel counts.
void Record(AlarmState& a, bool checked, bool warning, bool critical, bool& warnFlag,
            bool& critFlag) {
    // Assigned even when false, so unchecking a channel or losing its reading clears its earlier
    // flags.
    warnFlag = checked && warning;
    critFlag = checked && critical;
    // Only ever raised here, so a normal channel cannot hide a warning found on an earlier one.
    if (warnFlag)
        a.anyWarning = true;
    if (critFlag)
        a.anyCritical = true;
}

void TestVolts(System& s) {
    const Readings& r = s.readings;
    AlarmState& a = s.alarm;
    for (int i = 0; i < 9; ++i) {
        const double v = r.volt[i];
        // A value equal to a limit is inside the band.
        const bool warning = v < r.warnLow[i] || v > r.warnHigh[i];
        const bool critical = v < r.critLow[i] || v > r.critHigh[i];
        Record(a, ChannelChecked(s.settings, r, ChannelKind::Volt, i), warning, critical,
               a.voltInWarning[i], a.voltInCritical[i]);
    }
}

void TestTemps(System& s) {
    const Readings& r = s.readings;
    AlarmState& a = s.alarm;
    for (int i = 0; i < 4; ++i) {
        const double t = r.temp[i];
        // Only an upper limit exists: with a limit of 60, 60.0 passes and 60.5 warns.
        const bool warning = t > static_cast<double>(r.tempWarn[i]);
        const bool critical = t > static_cast<double>(r.tempCrit[i]);
        Record(a, ChannelChecked(s.settings, r, ChannelKind::Temp, i), warning, critical,
               a.tempInWarning[i], a.tempInCritical[i]);
    }
}

void TestFans(System& s) {
    const Readings& r = s.readings;
    AlarmState& a = s.alarm;
    for (int i = 0; i < 3; ++i) {
        // A stopped fan reading 0 warns under any positive limit; a limit of 0 accepts it.
        const bool warning = r.fan[i] < r.fanWarnBelow[i];
        const bool critical = r.fan[i] < r.fanCritBelow[i];
        Record(a, ChannelChecked(s.settings, r, ChannelKind::Fan, i), warning, critical,
               a.fanInWarning[i], a.fanInCritical[i]);
    }
}

}  // namespace

void EvaluateChannelTests(System& s, bool mainWindow) {
    s.alarm.anyWarning = false;
    s.alarm.anyCritical = false;
    TestVolts(s);
    TestTemps(s);
    // Skipped fans keep their old flags but no longer raise the summaries cleared above.
    if (!s.alarm.fanHold || mainWindow)
        TestFans(s);
}

}  // namespace kelvora
