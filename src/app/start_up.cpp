#include "app/start_up.h"

#include "cpu/cpu_id.h"
#include "logs/log_files.h"
#include "monitor/refresh.h"
#include "sensors/addon_sensors.h"
#include "sensors/board_prep.h"
#include "sensors/fan_divisors.h"
#include "sensors/profile.h"
#include "settings/defaults.h"
#include "settings/load_settings.h"
#include "smbus/host_discovery.h"
#include "system.h"

namespace kelvora {

namespace {

void PrepareTheBoard(System& s) {
    s.settings.MotherboardType = PrepareBoard(s);
}

// With -nosmbus the SMBus is left alone entirely, not even a PCI register is read: the
// host stays absent, so no SMBus chip or add-on sensor is found.
void FindTheSmbusHost(System& s) {
    if (!s.noSmbus)
        DiscoverSmbusHost(s);
}

void FindTheAddOnSensors(System& s) {
    ScanLm75Sensors(s);
    ScanMax1617Sensors(s);
}

void WriteSettingsIntoChip(System& s) {
    const Settings& st = s.settings;
    WriteFanDivisors(s, st.FanDivisor[0], st.FanDivisor[1], st.FanDivisor[2]);
    WriteSensorTypes(s, st.TempDiode[0], st.TempDiode[1], st.TempDiode[2]);
}

// The logs are opened, and created with their headers when missing, whether or not
// logging is on; start-up never clears them.
void OpenTheLogs(System& s) {
    OpenEventLog(s, 0);
    OpenHistoryLog(s, 0);
}

// Whether a step runs for a source that found its own inputs: the steps that probe and
// set up the board's chip and SMBus sensors through the ports do not.
enum class ForSource { Always, ChipOnly };

struct Step {
    StartUpStep step;
    void (*run)(System& s);
    ForSource runs;
};

constexpr Step kSequence[] = {
    {StartUpStep::BoardPreparation, PrepareTheBoard, ForSource::ChipOnly},
    {StartUpStep::Processor, StoreCpuIdentity, ForSource::Always},
    {StartUpStep::SmbusHost, FindTheSmbusHost, ForSource::ChipOnly},
    {StartUpStep::Chip, SetUpChip, ForSource::ChipOnly},
    {StartUpStep::AddOnSensors, FindTheAddOnSensors, ForSource::ChipOnly},
    {StartUpStep::Defaults, ComputeDefaults, ForSource::Always},
    {StartUpStep::Settings, LoadSettings, ForSource::Always},
    {StartUpStep::SettingsIntoChip, WriteSettingsIntoChip, ForSource::ChipOnly},
    {StartUpStep::Limits, ApplyLimits, ForSource::Always},
    {StartUpStep::Logs, OpenTheLogs, ForSource::Always},
};

// The rows follow the steps' own order, so the sequence runs as the enum lists it.
constexpr bool InStepOrder() {
    int expected = 0;
    for (const Step& step : kSequence) {
        if (static_cast<int>(step.step) != expected++)
            return false;
    }
    return true;
}
static_assert(InStepOrder(), "kSequence lists every step once, in the order of StartUpStep");

}  // namespace

void RunStartUpSteps(System& s, StartUpStep first, StartUpStep last) {
    const bool chip = s.source->Applies(SourceFeature::ChipRegisters);
    for (const Step& step : kSequence) {
        if (step.step >= first && step.step <= last && (chip || step.runs == ForSource::Always))
            step.run(s);
    }
}

}  // namespace kelvora
