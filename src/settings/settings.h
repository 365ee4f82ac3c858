#pragma once
#include <cstdint>

namespace kelvora {

// Everything the user can set, in memory. Filled once at start-up (defaults, then
// the registry); the only source afterwards. Temperatures are in degrees Celsius.
// String fields always hold a terminated string that fits.
struct Settings {
    Settings() = default;
    Settings(const Settings&) = delete;  // VoltNames and TempNames point into the record
    Settings& operator=(const Settings&) = delete;

    // Voltages.
    double VoltNominal[5] = {};
    int32_t VoltWarnThreshold = 0;
    int32_t VoltCriticalThreshold = 0;
    char VoltLabel1[6] = {};
    char VoltLabel2[6] = {};
    int32_t CheckVolt[9] = {};
    int32_t VoltDivider = 0;

    // Fans.
    int32_t FanNominal[3] = {};
    int32_t FanDivisor[3] = {};
    char FanLabelText[3][12] = {};
    int32_t FanWarnBelow = 0;
    int32_t FanCriticalBelow = 0;
    int32_t CheckFan[3] = {};
    int32_t FanToolTip[3] = {};

    // Temperatures.
    int32_t TempUpper[4] = {};
    int32_t TempCritical[4] = {};
    int32_t TempOffset[4] = {};
    int32_t TempSensor[4] = {};
    int32_t TempDiode[3] = {};
    char TempLabel3[12] = {};
    char TempLabel4[12] = {};
    int32_t CheckTemp[4] = {};
    int32_t TempStatusIcon[4] = {};
    int32_t TempToolTip[4] = {};
    int32_t TempSwapInterval = 0;
    char TempUnits = 0;

    // Alarm actions and logs.
    int32_t WarningTop = 0;
    int32_t WarningBeep = 0;
    int32_t WarningBlink = 0;
    int32_t WarningExec = 0;
    char WarningExecPath[256] = {};
    int32_t SuspendCritical = 0;
    int32_t CriticalExec = 0;
    char CriticalExecPath[256] = {};
    int32_t Log[2] = {};
    int32_t LogInterval = 0;
    int32_t LogIntervalSec = 0;

    // Not persisted.
    int32_t MotherboardType = 0;
    bool fanPresent[3] = {};
    const char* VoltNames[9] = {};
    const char* TempNames[4] = {};
};

}  // namespace kelvora
