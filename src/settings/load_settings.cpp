/*
 * Brings the settings record and the registry store into step, then fits the record to the
 * hardware in use. Each value passes through a read-or-write call that takes the record's own
 * field, so the fields must already hold their defaults when LoadSettings starts. The groups of
 * values run one after another inside one batch. After the batch, either the chip's profile or the
 * self-describing source switches off what it cannot serve, so the profile or source must be
 * settled by then too.
 */
#include "settings/load_settings.h"

#include <cstdio>

#include "platform/registry_ops.h"
#include "platform/registry_store.h"
#include "settings/voltage_channels.h"
#include "system.h"

namespace kelvora {

namespace {

constexpr int32_t kVersion = 0x130;

// These sizes are also the byte lengths handed to the registry calls, so resizing a field changes
// the format of the stored value and stops the build here.
static_assert(sizeof(Settings::VoltLabel1) == 6 && sizeof(Settings::VoltLabel2) == 6);
static_assert(sizeof(Settings::FanLabelText[0]) == 12 && sizeof(Settings::TempLabel3) == 12 &&
              sizeof(Settings::TempLabel4) == 12);
static_assert(sizeof(Settings::WarningExecPath) == 256 &&
              sizeof(Settings::CriticalExecPath) == 256);
static_assert(sizeof(Settings::VoltNominal[0]) == 8 && sizeof(Settings::TempUnits) == 1);

// The name of value `format` with index n ("CheckFan%d", 2 -> "CheckFan2").
struct IndexedName {
    // The longest name, "TempStatusIcon3", takes 16 bytes with its terminator; a name beyond 31
    // characters would be cut short.
    IndexedName(const char* format, int n) { std::snprintf(text, sizeof text, format, n); }
    char text[32];
};

void Dword(RegistryStore& r, const char* format, int n, int32_t& field) {
    // The temporary lives until the end of the full expression, so its text stays valid throughout
    // the call.
    ReadOrWriteDword(r, IndexedName(format, n).text, field);
}

// N is deduced from the array, so the capacity passed on follows the field; a plain pointer does
// not compile.
template <size_t N>
void String(RegistryStore& r, const char* name, char (&field)[N]) {
    ReadOrWriteString(r, name, field, N);
}

void VoltageNominals(RegistryStore& r, Settings& s) {
    for (int n = 0; n < 5; ++n)
        ReadOrWriteBinary(r, IndexedName("VoltNominal%d", n).text, &s.VoltNominal[n],
                          sizeof s.VoltNominal[n]);
}

void FanValues(RegistryStore& r, Settings& s) {
    for (int n = 0; n < 3; ++n) {
        Dword(r, "CheckFan%d", n, s.CheckFan[n]);
        Dword(r, "FanNominal%d", n, s.FanNominal[n]);
        Dword(r, "FanDivisor%d", n, s.FanDivisor[n]);
        String(r, IndexedName("FanLabelText%d", n).text, s.FanLabelText[n]);
        Dword(r, "FanToolTip%d", n, s.FanToolTip[n]);
        // Sensor types are stored in the fan loop only because there are three of them as well.
        Dword(r, "TempDiode%d", n, s.TempDiode[n]);
    }
}

void TemperatureValues(RegistryStore& r, Settings& s) {
    for (int n = 0; n < 4; ++n) {
        Dword(r, "CheckTemp%d", n, s.CheckTemp[n]);
        Dword(r, "TempUpper%d", n, s.TempUpper[n]);
        Dword(r, "TempCritical%d", n, s.TempCritical[n]);
        Dword(r, "TempOffset%d", n, s.TempOffset[n]);
        Dword(r, "TempSensor%d", n, s.TempSensor[n]);
        Dword(r, "TempStatusIcon%d", n, s.TempStatusIcon[n]);
        Dword(r, "TempToolTip%d", n, s.TempToolTip[n]);
    }
}

void VoltageChecks(RegistryStore& r, Settings& s) {
    for (int n = 0; n < 9; ++n)
        Dword(r, "CheckVolt%d", n, s.CheckVolt[n]);
}

void SingleValues(RegistryStore& r, Settings& s) {
    ReadOrWriteDword(r, "VoltWarnThreshold", s.VoltWarnThreshold);
    ReadOrWriteDword(r, "VoltCriticalThreshold", s.VoltCriticalThreshold);
    String(r, "VoltLabel1", s.VoltLabel1);
    String(r, "VoltLabel2", s.VoltLabel2);
    ReadOrWriteDword(r, "FanWarnBelow", s.FanWarnBelow);
    ReadOrWriteDword(r, "FanCriticalBelow", s.FanCriticalBelow);
    // Stored as one raw byte, the letter 'F' or 'C' in the defaults.
    ReadOrWriteBinary(r, "TempUnits", &s.TempUnits, sizeof s.TempUnits);
    String(r, "TempLabel3", s.TempLabel3);
    String(r, "TempLabel4", s.TempLabel4);
    ReadOrWriteDword(r, "TempSwapInterval", s.TempSwapInterval);
    ReadOrWriteDword(r, "SuspendCritical", s.SuspendCritical);
    ReadOrWriteDword(r, "WarningTop", s.WarningTop);
    ReadOrWriteDword(r, "WarningBeep", s.WarningBeep);
    ReadOrWriteDword(r, "WarningBlink", s.WarningBlink);
    ReadOrWriteDword(r, "WarningExec", s.WarningExec);
    String(r, "WarningExecPath", s.WarningExecPath);
    ReadOrWriteDword(r, "CriticalExec", s.CriticalExec);
    String(r, "CriticalExecPath", s.CriticalExecPath);
    for (int n = 0; n < 2; ++n)
        Dword(r, "Log%d", n, s.Log[n]);
    ReadOrWriteDword(r, "LogInterval", s.LogInterval);
    ReadOrWriteDword(r, "LogIntervalSec", s.LogIntervalSec);
    ReadOrWriteDword(r, "VoltDivider", s.VoltDivider);
}

void ReadOrWriteAll(RegistryStore& r, Settings& s) {
    // Written on every load and not compared with what was stored before.
    WriteDwordValue(r, "Version", kVersion);
    VoltageNominals(r, s);
    FanValues(r, s);
    TemperatureValues(r, s);
    VoltageChecks(r, s);
    SingleValues(r, s);
}

// The loaded record fitted to the chip found; in memory only, the registry keeps what
// it holds until a page or the main window writes the values again.
void FitToChip(const ChipProfile& p, Settings& s) {
    // With six voltages, channels 1 and 7 are not both checked: channel 1 gives way and 7 stays.
    if (p.voltCount == 6 && s.CheckVolt[1] != 0 && s.CheckVolt[7] != 0)
        s.CheckVolt[1] = 0;
    // Channels 3 to 5 have fixed slots, so the profile cannot mark them absent with -1 and they
    // are cleared here.
    if (p.voltCount == 0)
        s.CheckVolt[3] = s.CheckVolt[4] = s.CheckVolt[5] = 0;
    if (p.has12V == 0)
        s.CheckVolt[5] = 0;
    // A count of 2 clears only entry 2, a negative count clears all three, and 3 or more clears
    // none.
    for (int n = p.fanCount < 0 ? 0 : p.fanCount; n < 3; ++n)
        s.CheckFan[n] = 0;
    // Only a limit of exactly 3 lowers the loaded divisors: 5 becomes 3, while 2 stays.
    if (p.maxDivisorIndex == 3) {
        for (int32_t& d : s.FanDivisor) {
            if (d > 3)
                d = 3;
        }
    }
    if (p.fanDivisorCount < 3)
        s.FanDivisor[2] = 1;
    for (int n = p.sensorTypeCount < 0 ? 0 : p.sensorTypeCount; n < 3; ++n)
        s.TempDiode[n] = 0;
    // At least one temperature keeps its status icon; entry 0 is the fallback whether or not it
    // has a sensor.
    if (s.TempStatusIcon[0] == 0 && s.TempStatusIcon[1] == 0 && s.TempStatusIcon[2] == 0 &&
        s.TempStatusIcon[3] == 0)
        s.TempStatusIcon[0] = 1;
}

// The same for a source that found its own inputs: the channels it lacks are not
// checked and no sensor type is chosen.
void FitToSource(const ChannelSource& source, Settings& s) {
    for (int n = 0; n < kFanChannelCount; ++n) {
        if (!source.Has(ChannelKind::Fan, n))
            s.CheckFan[n] = 0;
    }
    for (int32_t& diode : s.TempDiode)
        diode = 0;
    if (s.TempStatusIcon[0] == 0 && s.TempStatusIcon[1] == 0 && s.TempStatusIcon[2] == 0 &&
        s.TempStatusIcon[3] == 0)
        s.TempStatusIcon[0] = 1;
}

}  // namespace

void LoadSettings(System& s) {
    // Without a registry the record keeps the values it came with, and the fitting below still
    // runs.
    if (RegistryStore* r = s.platform.registry) {
        // One batch: a first start stores its eighty-odd defaults in one replacement.
        r->BeginBatch();
        ReadOrWriteAll(*r, s.settings);
        r->EndBatch();
    }
    // Fitting follows the batch because loaded values would overwrite it, and a first start would
    // otherwise store the reduced values.
    if (s.source->Applies(SourceFeature::ChipRegisters)) {
        FitToChip(s.profile, s.settings);
    } else {
        FitToSource(*s.source, s.settings);
    }
}

void BindNameTables(System& s) {
    Settings& st = s.settings;
    for (int i = 0; i < kVoltChannels; ++i)
        st.VoltNames[i] = VoltChannelLabel(st, i);
    // The first two names are fixed; the last two come from the label fields, so ComputeDefaults
    // fills those before calling this.
    const char* temp[4] = {"MB", "CPU", st.TempLabel3, st.TempLabel4};
    for (int i = 0; i < 4; ++i)
        st.TempNames[i] = temp[i];
}

}  // namespace kelvora
