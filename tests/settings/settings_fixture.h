/*
 * Fills a settings record with fixed values that follow from the variant number, so that tests can
 * predict what a load writes or replaces. Numbers mostly move with the variant, flags alternate
 * with its parity, and texts switch between two sets. Runtime tables such as the voltage names are
 * left for BindNameTables.
 */
#pragma once
#include <cstring>

#include "settings/settings.h"

namespace kelvora::test {

// Stands in for the defaults computed at start-up: a distinct value in every persisted
// field, shifted by `variant` so that two sets of defaults differ everywhere.
inline void FillDefaults(Settings& s, int variant) {
    const int v = variant;
    for (int i = 0; i < 5; ++i)
        s.VoltNominal[i] = 1.65 + i + v;
    s.VoltWarnThreshold = 10 + v;
    s.VoltCriticalThreshold = 20 + v;
    std::strcpy(s.VoltLabel1, v == 0 ? "Vtt" : "Vccp2");
    std::strcpy(s.VoltLabel2, v == 0 ? "+2.5V" : "+5Vsb");
    for (int i = 0; i < 9; ++i)
        s.CheckVolt[i] = (i + v) % 2;
    s.VoltDivider = v;
    // Indexed by v % 2, so variant 2 would get the texts of variant 0 again. The \xb0 byte puts a
    // character outside ASCII into a label.
    const char* fans[2][3] = {{"CPU", "Chassis", "Aux"}, {"Pump", "Rear \xb0", "Front fan 3"}};
    for (int i = 0; i < 3; ++i) {
        s.FanNominal[i] = 4400 + 100 * (i + v);
        s.FanDivisor[i] = 1 + v;
        std::strcpy(s.FanLabelText[i], fans[v % 2][i]);
        s.CheckFan[i] = (i + v) % 2;
        s.FanToolTip[i] = (i + 1 + v) % 2;
        s.TempDiode[i] = (i + v) % 2;
    }
    s.FanWarnBelow = 70 + v;
    s.FanCriticalBelow = 60 + v;
    for (int i = 0; i < 4; ++i) {
        s.TempUpper[i] = 40 + i + v;
        s.TempCritical[i] = 45 + i + v;
        s.TempOffset[i] = i - 2 - v;
        s.TempSensor[i] = 0x10 + i + v;
        s.CheckTemp[i] = (i + v) % 2;
        // Variant 0 turns on icons 0 and 2, variant 1 icons 1 and 3. At least one is always on, so
        // the rule that supplies a missing icon stays quiet.
        s.TempStatusIcon[i] = (i + 1 + v) % 2;
        s.TempToolTip[i] = (i + v) % 2;
    }
    std::strcpy(s.TempLabel3, v == 0 ? "Aux1" : "Case");
    std::strcpy(s.TempLabel4, v == 0 ? "Aux2" : "Disk \"2\"");
    s.TempSwapInterval = 2 + v;
    s.TempUnits = v == 0 ? 'F' : 'C';
    s.WarningTop = 1 - v % 2;
    s.WarningBeep = 1;
    s.WarningBlink = v % 2;
    s.WarningExec = v % 2;
    std::strcpy(s.WarningExecPath, v == 0 ? "" : "C:\\Tools\\warn.exe");
    s.SuspendCritical = v % 3;
    s.CriticalExec = v % 2;
    std::strcpy(s.CriticalExecPath, v == 0 ? "" : "/usr/local/bin/critical");
    s.Log[0] = v % 2;
    s.Log[1] = 1 - v % 2;
    s.LogInterval = 10 + v;
    s.LogIntervalSec = v;
}

}  // namespace kelvora::test
