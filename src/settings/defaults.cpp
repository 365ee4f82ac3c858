#include "settings/defaults.h"

#include <cstdio>
#include <optional>

#include "cpu/cpu_id.h"
#include "platform/language.h"
#include "sensors/addon_sensors.h"
#include "sensors/fan_divisors.h"
#include "sensors/profile.h"
#include "sensors/readout.h"
#include "sensors/voltage_slots.h"
#include "settings/load_settings.h"
#include "system.h"

namespace kelvora {

namespace {

constexpr uint16_t kLangEnglishUs = 0x0409;

// N is deduced from the array, so text too long for the field is cut and still terminated. The
// text must not be null.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// Both bounds are excluded: exactly 4.0 V is outside the range 1.6 to 4.0.
bool Inside(double v, double low, double high) {
    return v > low && v < high;
}

void ShowTemperature(Settings& st, int slot) {
    st.TempToolTip[slot] = st.TempStatusIcon[slot] = st.CheckTemp[slot] = 1;
}

void DefaultFans(System& s) {
    Settings& st = s.settings;
    for (int n = 0; n < 3; ++n) {
        st.FanNominal[n] = 4400;
        st.FanDivisor[n] = 1;
    }
    SetText(st.FanLabelText[0], "CPU");
    SetText(st.FanLabelText[1], "Chassis");
    SetText(st.FanLabelText[2], "Aux");
}

void DefaultVoltages(System& s, double v0, double v1, double v2) {
    Settings& st = s.settings;
    // At 1.5 V, channel 0 stays unchecked while channel 1 is checked, because their lower bounds
    // differ.
    st.CheckVolt[0] = Inside(v0, 1.6, 4.0) ? 1 : 0;
    st.CheckVolt[1] = Inside(v1, 1.4, 4.0) ? 1 : 0;
    st.CheckVolt[2] = Inside(v2, 2.0, 3.0) ? 1 : 0;
    for (int i = 3; i < 9; ++i)
        st.CheckVolt[i] = 1;
    // The nominal value comes from the CPU's identity, not from the measured voltage, and serves
    // both core channels.
    const double core = NominalCoreVoltage(s.cpu.CpuVendor, s.cpu.CpuSignature);
    st.VoltNominal[0] = st.VoltNominal[1] = core;
    st.VoltNominal[2] = v2 >= 4.5 ? 5.0 : 2.5;
    st.VoltNominal[3] = 3.3;
    st.VoltNominal[4] = 3.3;
}

// Without a monitor chip the profile still counts one temperature, which reads
// nothing: no chip source is assigned then, as none is offered to choose from.
int ChipTemperaturesToAssign(const System& s) {
    if (s.chip.ChipId == 0)
        return 0;
    return s.profile.tempCount < 3 ? s.profile.tempCount : 3;
}

void DefaultChipChannels(System& s) {
    Settings& st = s.settings;
    const int temps = ChipTemperaturesToAssign(s);
    for (int j = 0; j < temps; ++j) {
        st.TempSensor[j] = 0x10 + j;
        if (ChipTemp(s, j) > 0.0)
            ShowTemperature(st, j);
    }
    for (int j = 0; j < 3 && j < s.profile.fanCount; ++j) {
        st.fanPresent[j] = true;
        if (ChipFanRpm(s, j) != 0) {
            st.CheckFan[j] = 1;
            st.FanToolTip[1] = 1;  // the second fan's entry, whichever fan turns
        }
    }
}

// Add-on sensors go into temperature slots 1 and 2 while those are free; an
// occupied slot skips the sensor without moving on.
void DefaultAddOnSensors(System& s) {
    Settings& st = s.settings;
    // Tracks the next slot to fill, so the second loop resumes where the first stopped. With slots
    // 1 and 2 free, an LM75 at index 3 puts 0x23 in slot 1, and a MAX1617 at index 0 then puts
    // 0x40 in slot 2.
    int placed = 1;
    int slot = 1;
    for (int i = 0; i < 8 && slot <= 2; ++i) {
        if (Lm75Present(s, i) == 0 || st.TempSensor[slot] != 0)
            continue;
        st.TempSensor[slot] = 0x20 + i;
        ShowTemperature(st, slot);
        ++placed;
        ++slot;
    }
    if (placed > 2)
        return;
    slot = placed;
    for (int i = 0; i < 9 && slot <= 2; ++i) {
        if (Max1617Present(s, i) == 0 || st.TempSensor[slot] != 0)
            continue;
        st.TempSensor[slot] = 0x40 + i;  // channel 1, the remote diode
        ShowTemperature(st, slot);
        ++slot;
    }
}

void DefaultLimitsAndActions(Settings& st) {
    // Each critical limit lies beyond its warning limit: voltage 20 against 10, fans 60 against
    // 70, temperatures 5 above the upper limit.
    st.VoltCriticalThreshold = 20;
    st.FanWarnBelow = 70;
    st.VoltWarnThreshold = 10;
    st.TempSwapInterval = 2;
    st.FanCriticalBelow = 60;
    static constexpr int32_t kUpper[4] = {40, 60, 60, 40};
    static constexpr int32_t kCritical[4] = {45, 65, 65, 45};
    for (int k = 0; k < 4; ++k) {
        st.TempUpper[k] = kUpper[k];
        st.TempCritical[k] = kCritical[k];
    }
    st.WarningBlink = st.WarningBeep = st.WarningTop = 1;
    st.WarningExec = 0;
    SetText(st.WarningExecPath, "");
}

void DefaultNames(System& s, double v1) {
    Settings& st = s.settings;
    SetText(st.VoltLabel1, Inside(v1, 1.45, 1.55) ? "Vtt" : "Vccp2");
    SetText(st.VoltLabel2, AltVoltLabel(s));
    SetText(st.TempLabel3, "Aux1");
    SetText(st.TempLabel4, "Aux2");
    BindNameTables(s);
}

// A source that found its own inputs (the kernel's sensors): its channels are taken
// as the chip's are, from what it has and what a first cycle reads. The nominal
// voltages are the source's where it knows them, else the first reading; a fan's
// nominal speed is its first reading, so that a fan turning at its own speed starts
// without an alarm.
constexpr double kSourceVbatNominal = 3.0;

double NominalOf(System& s, int channel, double reading, double otherwise) {
    if (const std::optional<double> n = s.source->Nominal(ChannelKind::Volt, channel))
        return *n;
    return s.source->Has(ChannelKind::Volt, channel) && reading != 0.0 ? reading : otherwise;
}

void DefaultSourceChannels(System& s, const ChannelValues& v) {
    Settings& st = s.settings;
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        st.CheckVolt[ch] = s.source->Has(ChannelKind::Volt, ch) ? 1 : 0;
    const double core = NominalCoreVoltage(s.cpu.CpuVendor, s.cpu.CpuSignature);
    st.VoltNominal[0] = NominalOf(s, 0, v.volt[0], core);
    st.VoltNominal[1] = NominalOf(s, 1, v.volt[1], core);
    st.VoltNominal[2] = NominalOf(s, 2, v.volt[2], 5.0);
    st.VoltNominal[3] = NominalOf(s, 3, v.volt[3], 3.3);
    st.VoltNominal[4] = NominalOf(s, 8, v.volt[8], kSourceVbatNominal);
    for (int k = 0; k < kTempChannelCount; ++k) {
        if (s.source->Has(ChannelKind::Temp, k) && v.temp[k] > 0.0)
            ShowTemperature(st, k);
    }
    for (int j = 0; j < kFanChannelCount; ++j) {
        // A fan whose device is not there yet is one: it shows as absent until it comes.
        st.fanPresent[j] =
            s.source->Has(ChannelKind::Fan, j) || s.source->Unread(ChannelKind::Fan, j);
        if (st.fanPresent[j] && v.fan[j] > 0) {
            st.FanNominal[j] = v.fan[j];
            st.CheckFan[j] = 1;
            st.FanToolTip[1] = 1;  // the second fan's entry, as on a chip
        }
    }
}

void ComputeSourceDefaults(System& s) {
    Settings& st = s.settings;
    DefaultFans(s);
    ChannelValues v;
    s.source->StartCycle();
    s.source->ReadVoltsAndFans(v);
    s.source->ReadTemps(v);
    DefaultSourceChannels(s, v);
    DefaultLimitsAndActions(st);
    st.CriticalExec = 0;
    st.SuspendCritical = 0;
    SetText(st.CriticalExecPath, "");
    SetText(st.VoltLabel1, Inside(v.volt[1], 1.45, 1.55) ? "Vtt" : "Vccp2");
    SetText(st.VoltLabel2, "+5VSB");
    SetText(st.TempLabel3, "Aux1");
    SetText(st.TempLabel4, "Aux2");
    BindNameTables(s);
}

void DefaultUnitsAndLogs(System& s) {
    Settings& st = s.settings;
    const uint16_t lang =
        s.platform.language != nullptr ? s.platform.language->UserDefaultLangId() : 0;
    st.TempUnits = lang == kLangEnglishUs ? 'F' : 'C';
    st.LogInterval = 10;
    st.Log[0] = st.Log[1] = 0;
    st.LogIntervalSec = 0;
    st.VoltDivider = 0;
}

}  // namespace

void ComputeDefaults(System& s) {
    if (!s.source->Applies(SourceFeature::ChipRegisters)) {
        ComputeSourceDefaults(s);
        DefaultUnitsAndLogs(s);
        return;
    }
    Settings& st = s.settings;
    DefaultFans(s);
    WriteFanDivisors(s, st.FanDivisor[0], st.FanDivisor[1], st.FanDivisor[2]);
    ReadChip(s);
    const double v0 = MappedVolt(s, 0), v1 = MappedVolt(s, 1), v2 = MappedVolt(s, 2);
    DefaultVoltages(s, v0, v1, v2);
    DefaultChipChannels(s);
    DefaultAddOnSensors(s);
    DefaultLimitsAndActions(st);
    ReadSensorTypes(s, st.TempDiode);
    st.CriticalExec = 0;
    st.SuspendCritical = 0;
    SetText(st.CriticalExecPath, "");
    DefaultNames(s, v1);
    DefaultUnitsAndLogs(s);
}

}  // namespace kelvora
