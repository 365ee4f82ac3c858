#include "app/init_instance.h"

#include "app/hidden_window.h"
#include "cpu/cpu_id.h"
#include "hw/io_driver.h"
#include "logs/log_files.h"
#include "monitor/monitor_cycle.h"
#include "monitor/refresh.h"
#include "platform/message_loop.h"
#include "platform/single_instance.h"
#include "sensors/addon_sensors.h"
#include "sensors/board_prep.h"
#include "sensors/fan_divisors.h"
#include "sensors/profile.h"
#include "settings/defaults.h"
#include "settings/load_settings.h"
#include "smbus/host_discovery.h"
#include "system.h"
#include "ui/front_end.h"
#include "ui/tray_shell.h"

namespace kelvora {

namespace {

void IdentifyProcessor(System& s) {
    s.cpu.CpuSignature = IdentifyCpu(s, s.cpu.CpuVendor);
    s.cpu.CpuVendor[12] = '\0';
}

void FindHardware(System& s) {
    IdentifyProcessor(s);
    if (!s.noSmbus)
        DiscoverSmbusHost(s);
    SetUpChip(s);
    ScanLm75Sensors(s);
    ScanMax1617Sensors(s);
}

void SettingsIntoChip(System& s) {
    const Settings& st = s.settings;
    WriteFanDivisors(s, st.FanDivisor[0], st.FanDivisor[1], st.FanDivisor[2]);
    WriteSensorTypes(s, st.TempDiode[0], st.TempDiode[1], st.TempDiode[2]);
}

}  // namespace

int RegisterMainClass(System& s) {
    if (s.platform.instance != nullptr && !s.platform.instance->Acquire())
        return 0;
    return OpenIoDriver(s);
}

int InitInstance(System& s, HiddenWindow& window, MessageLoop& loop, FrontEnd& frontEnd) {
    frontEnd.AddTrayIcon(StartUpTrayRecord());
    s.settings.MotherboardType = PrepareBoard(s);
    FindHardware(s);
    ComputeDefaults(s);
    LoadSettings(s);
    SettingsIntoChip(s);
    ApplyLimits(s);
    OpenEventLog(s, 0);
    OpenHistoryLog(s, 0);
    loop.SetTimer(kTimerMonitor, kMonitorPeriodMs, window.Now());
    loop.SetTimer(kTimerBlink, kBlinkPeriodMs, window.Now());
    window.OnTimer(kTimerMonitor);
    return 1;
}

}  // namespace kelvora
