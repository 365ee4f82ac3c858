#include "ui/temperature_page.h"

#include <vector>

#include "settings/display_unit.h"
#include "system.h"
#include "ui/page_template.h"
#include "ui/temp_sources.h"
#include "ui/value_writer.h"

namespace kelvora {

namespace {

constexpr int kPageId = 128;
// Temperature n has its warning limit in field 1062 + n with spinner 1066 + n, its
// critical limit in field 1135 + n with spinner 1139 + n and its source in list
// 1078 + n; the sensor type of chip input n + 1 is check box 1112 + n.
constexpr int kTemps = 4;
constexpr int kWarnField = 1062;
constexpr int kWarnSpinner = 1066;
constexpr int kCriticalField = 1135;
constexpr int kCriticalSpinner = 1139;
constexpr int kSourceList = 1078;
constexpr int kDiodes = 3;
constexpr int kDiodeCheck = 1112;
constexpr int kLabel3Field = 1083;
constexpr int kLabel4Field = 1084;
constexpr int kWarnHeading = 1100;
constexpr int kCriticalHeading = 1143;
constexpr int16_t kLabelCapacity = 12;

// The two ranges are offset by one so that critical - 1 is always a valid warning position:
// critical 1 allows 0, and critical 99 allows 98.
constexpr int32_t kWarnLowest = 0;
constexpr int32_t kWarnHighest = 98;
constexpr int32_t kCriticalLowest = 1;
constexpr int32_t kCriticalHighest = 99;
// The TempDiode value that shows as a checked box; any other value shows as unchecked.
constexpr int32_t kDiode = 1;

using namespace page_controls;

// clang-format off
constexpr ControlTemplate kControls[] = {
    Label(kWarnHeading, {5, 5, 45, 8}),
    Line({50, 10, 45, 1}),
    Label(kCriticalHeading, {100, 5, 35, 8}),
    Label("Sensor", {135, 5, 30, 8}),
    Line({165, 10, 40, 1}),
    Label("&Motherboard", {10, 20, 45, 8}),
    Number(1062, {55, 20, 35, 12}),
    Spinner(1066, {85, 20, 10, 15}),
    Number(1135, {100, 20, 30, 12}),
    Spinner(1139, {125, 20, 10, 15}),
    List(1078, {140, 20, 60, 50}),
    Label("&CPU", {10, 35, 45, 8}),
    Number(1063, {55, 35, 35, 12}),
    Spinner(1067, {85, 35, 10, 15}),
    Number(1136, {100, 35, 30, 12}),
    Spinner(1140, {125, 35, 10, 15}),
    List(1079, {140, 35, 60, 50}),
    Edit(kLabel3Field, {10, 50, 40, 12}, kLabelCapacity, kStylePlain),
    Number(1064, {55, 50, 35, 12}),
    Spinner(1068, {85, 50, 10, 15}),
    Number(1137, {100, 50, 30, 12}),
    Spinner(1141, {125, 50, 10, 15}),
    List(1080, {140, 50, 60, 50}),
    Edit(kLabel4Field, {10, 65, 40, 12}, kLabelCapacity, kStylePlain),
    Number(1065, {55, 65, 35, 12}),
    Spinner(1069, {85, 65, 11, 15}),
    Number(1138, {100, 65, 30, 12}),
    Spinner(1142, {125, 65, 11, 15}),
    List(1081, {140, 65, 60, 50}),
    Label("CPU thermal diode", {5, 80, 65, 8}),
    Line({70, 85, 134, 1}),
    Check(1112, "Sensor:1", {10, 95, 55, 8}),
    Check(1113, "Sensor:2", {80, 95, 55, 8}),
    Check(1114, "Sensor:3", {145, 95, 55, 8}),
};
// clang-format on

constexpr DialogTemplate kTemplate = PageTemplate(kPageId, "Temperature", kControls);

}  // namespace

const DialogTemplate& TemperaturePageTemplate() {
    return kTemplate;
}

TemperaturePage::TemperaturePage() : PropertyPage(kTemplate) {}

void TemperaturePage::Initialise(const System& s) {
    const Settings& st = s.settings;
    Dialog& d = dialog_;
    for (int n = 0; n < kTemps; ++n) {
        d.SendSpinnerRange(kWarnSpinner + n, kWarnLowest, kWarnHighest);
        d.SendSpinnerPosition(kWarnSpinner + n, st.TempUpper[n]);
        d.SendSpinnerRange(kCriticalSpinner + n, kCriticalLowest, kCriticalHighest);
        d.SendSpinnerPosition(kCriticalSpinner + n, st.TempCritical[n]);
        if (n < kDiodes)
            d.SetChecked(kDiodeCheck + n, st.TempDiode[n] == kDiode);
    }
    d.SetText(kLabel3Field, st.TempLabel3);
    d.SetText(kLabel4Field, st.TempLabel4);
    FillSourceLists(s);
    d.FormatText(kWarnHeading, "%s%c", "Warning/\xB0", st.TempUnits);
    d.FormatText(kCriticalHeading, "%s%c", "Critical/\xB0", st.TempUnits);
    // Sensor types that the chip lets the user choose, counted from input 1; none on
    // a source without sensor types.
    const int32_t choosable =
        s.source->Applies(SourceFeature::SensorTypes) ? s.profile.sensorTypeCount : 0;
    for (int n = 0; n < kDiodes; ++n) {
        if (choosable <= n)
            d.SetEnabled(kDiodeCheck + n, false);
    }
}

// A chip's channels take their temperatures from the sources the lists offer. Another
// source's channels are fed by the inputs it maps: each list names its channel's input
// and cannot be changed here, and the stored source code stays as it was.
void TemperaturePage::FillSourceLists(const System& s) {
    const Settings& st = s.settings;
    Dialog& d = dialog_;
    if (!s.source->Applies(SourceFeature::ChipRegisters)) {
        for (int n = 0; n < kTemps; ++n) {
            const ListEntry e = MappedTemperatureInput(s, n);
            d.AddListEntry(kSourceList + n, e.code, e.text.c_str());
            SelectCode(kSourceList + n, e.code);
            d.SetEnabled(kSourceList + n, false);
        }
        return;
    }
    const std::vector<ListEntry> sources = TemperatureSources(s);
    for (int n = 0; n < kTemps; ++n) {
        for (const ListEntry& e : sources)
            d.AddListEntry(kSourceList + n, e.code, e.text.c_str());
        SelectCode(kSourceList + n, st.TempSensor[n]);
    }
}

// Runs over all four rows because the call does not say which spinner moved. Rows already in order
// get their own positions back.
void TemperaturePage::OnSpinnerChange(const System& s) {
    Dialog& d = dialog_;
    for (int n = 0; n < kTemps; ++n) {
        int32_t warn = d.SpinnerPosition(kWarnSpinner + n);
        const int32_t critical = d.SpinnerPosition(kCriticalSpinner + n);
        // The critical limit wins: warning 70 with critical 60 becomes 59. Raising the warning
        // limit therefore stops just below the critical one, and lowering the critical limit
        // pushes the warning limit down with it.
        if (warn >= critical)
            warn = critical - 1;  // at least one degree below the critical limit
        d.SendSpinnerPosition(kWarnSpinner + n, warn);
        d.SendSpinnerPosition(kCriticalSpinner + n, critical);
        // Conversion happens only for the text. The comparison above and the values Apply stores
        // use the unconverted positions.
        d.FormatText(kWarnField + n, "%.1lf", ToDisplayUnit(s.settings, warn));
        d.FormatText(kCriticalField + n, "%.1lf", ToDisplayUnit(s.settings, critical));
    }
}

void TemperaturePage::Apply(System& s, ValueWriter& writer) {
    Settings& st = s.settings;
    for (int n = 0; n < kTemps; ++n) {
        st.TempUpper[n] = dialog_.SpinnerPosition(kWarnSpinner + n);
        writer.Dword("TempUpper%d", n, st.TempUpper[n]);
        st.TempCritical[n] = dialog_.SpinnerPosition(kCriticalSpinner + n);
        writer.Dword("TempCritical%d", n, st.TempCritical[n]);
        // A source whose sensor did not answer at this start is not offered: its
        // list has no selection, and the assignment stays for the next start.
        st.TempSensor[n] = SelectedCode16Or(kSourceList + n, st.TempSensor[n]);
        writer.Dword("TempSensor%d", n, st.TempSensor[n]);
        if (n < kDiodes) {
            st.TempDiode[n] = CheckFlag(kDiodeCheck + n);
            writer.Dword("TempDiode%d", n, st.TempDiode[n]);
        }
    }
    ReadEdit(kLabel3Field, st.TempLabel3);
    writer.String("TempLabel3", st.TempLabel3);
    ReadEdit(kLabel4Field, st.TempLabel4);
    writer.String("TempLabel4", st.TempLabel4);
}

}  // namespace kelvora
