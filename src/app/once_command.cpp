#include "app/once_command.h"

#include "app/once_report.h"
#include "cpu/cpu_id.h"
#include "hw/io_driver.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "platform/read_only_registry.h"
#include "sensors/addon_sensors.h"
#include "sensors/board_prep.h"
#include "sensors/fan_divisors.h"
#include "sensors/profile.h"
#include "settings/defaults.h"
#include "settings/load_settings.h"
#include "smbus/host_discovery.h"
#include "system.h"

namespace kelvora {

void StartUpToLimits(System& s) {
    s.settings.MotherboardType = PrepareBoard(s);
    StoreCpuIdentity(s);
    if (!s.noSmbus)
        DiscoverSmbusHost(s);
    SetUpChip(s);
    ScanLm75Sensors(s);
    ScanMax1617Sensors(s);
    ComputeDefaults(s);
    LoadSettings(s);
    const Settings& st = s.settings;
    WriteFanDivisors(s, st.FanDivisor[0], st.FanDivisor[1], st.FanDivisor[2]);
    WriteSensorTypes(s, st.TempDiode[0], st.TempDiode[1], st.TempDiode[2]);
    ApplyLimits(s);
}

int RunOnceCommand(System& s, bool json, std::FILE* out) {
    if (OpenIoDriver(s) == 0)
        return 1;
    // Values that LoadSettings would write are taken from the defaults in memory.
    RegistryStore* const store = s.platform.registry;
    if (store != nullptr) {
        ReadOnlyRegistry readOnly(*store);
        s.platform.registry = &readOnly;
        StartUpToLimits(s);
        s.platform.registry = store;
    } else {
        StartUpToLimits(s);
    }
    RefreshVoltsAndFans(s);
    RefreshTemps(s);
    EvaluateChannelTests(s, false);
    if (json) {
        PrintOnceJson(s, out);
    } else {
        PrintOnceTable(s, out);
    }
    return 0;
}

}  // namespace kelvora
