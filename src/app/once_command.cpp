#include "app/once_command.h"

#include "app/once_report.h"
#include "cpu/cpu_id.h"
#include "hw/io_driver.h"
#include "hw/pci_config.h"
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

namespace {

// The settings key as LoadSettings sees it here: every value can be read, nothing
// can be written, so the defaults computed in memory stand in for missing values.
class ReadOnlyRegistry : public RegistryStore {
  public:
    explicit ReadOnlyRegistry(RegistryStore* inner) : inner_(inner) {}
    bool CreateKey() override { return false; }
    bool OpenKey() override { return inner_ != nullptr && inner_->OpenKey(); }
    bool QueryValue(const std::string& name, uint32_t& type, std::vector<uint8_t>& data) override {
        return inner_ != nullptr && inner_->QueryValue(name, type, data);
    }
    bool SetValue(const std::string&, uint32_t, const std::vector<uint8_t>&) override {
        return false;
    }
    void BeginBatch() override {}
    void EndBatch() override {}

  private:
    RegistryStore* inner_;
};

// The board-specific preparation named by "MotherboardType".
void PrepareBoard(System& s) {
    int32_t type = 0;
    if (ReadDwordValue(*s.platform.registry, "MotherboardType", type) == 0)
        type = 0;
    s.settings.MotherboardType = type;
    if (type == 3)
        SetSuperIoPort(s, 0x2E);
    if (type == 4)
        SetSuperIoPort(s, 0x4E);
    if (type != 2)
        return;
    unsigned bus = 0, dev = 0;
    if (PciFindDevice(s, 0x1106, 0x3057, 4, bus, dev) == 0)
        return;
    const uint32_t base = PciConfigRead(s, bus, dev, 4, 0x70) & 0xFF80;
    const uint32_t enable = PciConfigRead(s, bus, dev, 4, 0x74);
    if ((enable & 1) == 0 && base != 0)
        PciConfigWrite(s, bus, dev, 4, 0x74, enable | 1);
}

// Start-up from the board preparation to the alarm limits; no log is opened.
void StartUp(System& s) {
    PrepareBoard(s);
    s.cpu.CpuSignature = IdentifyCpu(s, s.cpu.CpuVendor);
    s.cpu.CpuVendor[12] = 0;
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

}  // namespace

int RunOnceCommand(System& s, bool json, std::FILE* out) {
    if (OpenIoDriver(s) == 0)
        return 1;
    ReadOnlyRegistry readOnly(s.platform.registry);
    RegistryStore* const saved = s.platform.registry;
    s.platform.registry = &readOnly;
    StartUp(s);
    s.platform.registry = saved;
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
