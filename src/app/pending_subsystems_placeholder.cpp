// Stand-ins for start-up and monitoring steps whose subsystems are being written on
// other branches. Each definition here is deleted when the real one is merged;
// this file goes once it is empty. Nothing here talks to hardware.
#include <cstdint>
#include <vector>

#include "cpu/cpu_id.h"
#include "logs/log_files.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "platform/registry_store.h"
#include "sensors/addon_sensors.h"
#include "sensors/chip_access.h"
#include "sensors/fan_divisors.h"
#include "sensors/profile.h"
#include "settings/defaults.h"
#include "settings/load_settings.h"
#include "settings/registry_ops.h"
#include "smbus/host_discovery.h"
#include "system.h"

namespace kelvora {

void DiscoverSmbusHost(System&) {}
void SetUpChip(System&) {}
const char* AltVoltLabel(const System&) {
    return "+2.5V";
}
void ScanLm75Sensors(System&) {}
void ScanMax1617Sensors(System&) {}
void ComputeDefaults(System&) {}
void LoadSettings(System&) {}
void WriteFanDivisors(System&, int32_t, int32_t, int32_t) {}
void WriteSensorTypes(System&, int32_t, int32_t, int32_t) {}
uint32_t IdentifyCpu(System&, char*) {
    return 0;
}
int ReadDwordValue(RegistryStore& r, const char* name, int32_t& field) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!r.OpenKey() || !r.QueryValue(name, type, data) || type != kRegDword || data.size() != 4)
        return 0;
    field = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                 static_cast<uint32_t>(data[3]) << 24);
    return 1;
}
void SetSuperIoPort(System& s, int32_t port) {
    s.chipAccess.superIoPort = port;
}

// Without a chip: the fans keep the chip's last speeds, temperatures are the
// offsets (source "none") or the chip's stored temperature.
void RefreshVoltsAndFans(System& s) {
    for (int i = 0; i < 3; ++i)
        s.readings.fan[i] = s.values.rpm[i];
}
void RefreshTemps(System& s) {
    for (int k = 0; k < 4; ++k) {
        const int32_t source = s.settings.TempSensor[k];
        const double value = source >= 0x10 && source <= 0x12 ? s.values.temp[source - 0x10] : 0.0;
        s.readings.temp[k] = value + s.settings.TempOffset[k];
    }
}
// The limits come from the readings branch; its last step is the history timing.
void ApplyLimits(System& s) {
    ArmHistoryLog(s);
}

void EvaluateChannelTests(System& s, bool mainWindow) {
    AlarmState& a = s.alarm;
    const Readings& r = s.readings;
    const Settings& st = s.settings;
    a.anyWarning = 0;
    a.anyCritical = 0;
    for (int i = 0; i < 9; ++i) {
        const bool warn = r.volt[i] < r.warnLow[i] || r.volt[i] > r.warnHigh[i];
        const bool crit = r.volt[i] < r.critLow[i] || r.volt[i] > r.critHigh[i];
        a.voltInWarning[i] = warn && st.CheckVolt[i] != 0 ? 1 : 0;
        if (a.voltInWarning[i] != 0)
            a.anyWarning = 1;
        if (crit && st.CheckVolt[i] != 0)
            a.anyCritical = 1;
    }
    for (int i = 0; i < 4; ++i) {
        const bool warn = r.temp[i] > static_cast<double>(r.tempWarn[i]);
        const bool crit = r.temp[i] > static_cast<double>(r.tempCrit[i]);
        a.tempInWarning[i] = warn && st.CheckTemp[i] != 0 ? 1 : 0;
        if (a.tempInWarning[i] != 0)
            a.anyWarning = 1;
        if (crit && st.CheckTemp[i] != 0)
            a.anyCritical = 1;
    }
    if (a.fanHold && !mainWindow)
        return;
    for (int i = 0; i < 3; ++i) {
        const bool warn = r.fan[i] < r.fanWarnBelow[i];
        const bool crit = r.fan[i] < r.fanCritBelow[i];
        a.fanInWarning[i] = warn && st.CheckFan[i] != 0 ? 1 : 0;
        if (a.fanInWarning[i] != 0)
            a.anyWarning = 1;
        if (crit && st.CheckFan[i] != 0)
            a.anyCritical = 1;
    }
}

}  // namespace kelvora
