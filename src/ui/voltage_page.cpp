/*
 * Runs the voltage page of the property sheet: Initialise loads the settings into the spinners and
 * label edits, OnSpinnerChange turns spinner positions into the text of the number fields, and
 * Apply takes positions and labels back into the settings and the registry. The spinners hold the
 * values being edited, as whole hundredths of a volt or whole percents; the number fields are only
 * written here, never read back. Template, constants and methods are tied together by control ids
 * alone, so these have to agree.
 */
#include "ui/voltage_page.h"

#include "monitor/refresh.h"
#include "system.h"
#include "ui/page_template.h"
#include "ui/page_units.h"
#include "ui/value_writer.h"

namespace kelvora {

namespace {

constexpr int kPageId = 125;
// Nominal voltage i (VoltNominal0 to VoltNominal4) has field 1054 + i and spinner
// 1059 + i.
constexpr int kNominals = 5;
// The template below spells these ids out as numbers, so a change here has to be made there too.
// The two runs touch: a sixth nominal would get field 1059, which is already the first spinner.
constexpr int kNominalField = 1054;
constexpr int kNominalSpinner = 1059;
constexpr int kLabel1Field = 1132;
constexpr int kLabel2Field = 1133;
constexpr int kWarnField = 1064;
constexpr int kWarnSpinner = 1065;
constexpr int kCriticalField = 1066;
constexpr int kCriticalSpinner = 1067;
constexpr int16_t kLabelCapacity = 6;

constexpr int32_t kNominalLowest = 0;
constexpr int32_t kNominalHighest = 999;  // 9.99 V
// The warning range is the critical range moved down by one, so critical - 1 is a valid warning
// for every critical position: 2 gives 1 and 50 gives 49.
constexpr int32_t kWarnLowest = 1;
constexpr int32_t kWarnHighest = 49;
constexpr int32_t kCriticalLowest = 2;
constexpr int32_t kCriticalHighest = 50;

// The nominal row of a voltage channel whose input the chip may lack: disabled
// when the channel's mapped value is the absent value.
struct MappedRow {
    // Index into VoltNominal, and the offset of the row's field and spinner from their first ids.
    int nominal;
    // Channel number asked of the source; it differs from the nominal's index only in the last
    // row, where nominal 4 goes with channel 8.
    int channel;
};
// The +3.3V row stands for the fixed rails, absent together on a chip without
// voltage inputs.
constexpr MappedRow kMappedRows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 8}};

using namespace page_controls;

// clang-format off
constexpr ControlTemplate kControls[] = {
    Label("Nominal Voltages/V", {5, 5, 70, 8}),
    Line({75, 10, 25, 1}),
    Label("Vccp&1", {10, 20, 35, 8}),
    Number(1054, {60, 20, 35, 12}),
    Spinner(1059, {90, 20, 10, 15}),
    Edit(kLabel1Field, {10, 35, 40, 12}, kLabelCapacity),
    Number(1055, {60, 35, 35, 12}),
    Spinner(1060, {90, 35, 10, 15}),
    Edit(kLabel2Field, {10, 50, 40, 12}, kLabelCapacity),
    Number(1056, {60, 50, 35, 12}),
    Spinner(1061, {90, 50, 10, 15}),
    Label("+&3.3V", {10, 65, 35, 8}),
    Number(1057, {60, 65, 35, 12}),
    Spinner(1062, {90, 65, 10, 15}),
    Label("V&bat", {10, 80, 35, 8}),
    Number(1058, {60, 80, 35, 12}),
    Spinner(1063, {90, 80, 11, 15}),
    Label("Warning", {105, 5, 35, 8}),
    Line({140, 10, 65, 1}),
    Label("&Threshold", {110, 20, 35, 8}),
    Number(kWarnField, {165, 20, 35, 12}),
    Spinner(kWarnSpinner, {195, 20, 10, 15}),
    Label("Critical", {105, 40, 30, 8}),
    Line({135, 45, 69, 1}),
    Label("T&hreshold", {110, 55, 35, 8}),
    Number(kCriticalField, {165, 55, 35, 12}),
    Spinner(kCriticalSpinner, {195, 55, 11, 15}),
};
// clang-format on

constexpr DialogTemplate kTemplate = PageTemplate(kPageId, "Voltage", kControls);

// Apply makes no exception for a disabled row: its nominal is still read from the spinner and
// written.
void DisableRow(Dialog& d, int nominal) {
    d.SetEnabled(kNominalField + nominal, false);
    d.SetEnabled(kNominalSpinner + nominal, false);
}

}  // namespace

const DialogTemplate& VoltagePageTemplate() {
    return kTemplate;
}

VoltagePage::VoltagePage() : PropertyPage(kTemplate) {}

void VoltagePage::Initialise(const System& s) {
    const Settings& st = s.settings;
    Dialog& d = dialog_;
    for (int i = 0; i < kNominals; ++i) {
        d.SendSpinnerRange(kNominalSpinner + i, kNominalLowest, kNominalHighest);
        d.SendSpinnerPosition(kNominalSpinner + i, HundredthsOfVolts(st.VoltNominal[i]));
    }
    d.SendSpinnerRange(kWarnSpinner, kWarnLowest, kWarnHighest);
    d.SendSpinnerPosition(kWarnSpinner, st.VoltWarnThreshold);
    d.SendSpinnerRange(kCriticalSpinner, kCriticalLowest, kCriticalHighest);
    d.SendSpinnerPosition(kCriticalSpinner, st.VoltCriticalThreshold);
    d.SetText(kLabel1Field, st.VoltLabel1);
    d.SetText(kLabel2Field, st.VoltLabel2);
    for (const MappedRow& row : kMappedRows) {
        if (!s.source->Has(ChannelKind::Volt, row.channel))
            DisableRow(d, row.nominal);
    }
}

// Rewrites all the fields whichever spinner moved, because the two thresholds depend on each
// other.
void VoltagePage::OnSpinnerChange(const System&) {
    Dialog& d = dialog_;
    for (int i = 0; i < kNominals; ++i) {
        // Position 330 is shown as 3.30 and position 5 as 0.05; the positions of 0 to 999 fit the
        // 16 bits kept here.
        const auto hundredths = static_cast<uint16_t>(d.SpinnerPosition(kNominalSpinner + i));
        d.FormatText(kNominalField + i, "%4.2lf", hundredths * 0.01);
    }
    int32_t warn = d.SpinnerPosition(kWarnSpinner);
    const int32_t critical = d.SpinnerPosition(kCriticalSpinner);
    if (warn >= critical)
        warn = critical - 1;  // the warning band stays inside the critical one
    // The critical threshold wins: with critical at 20, a warning of 30 is put back to 19, and
    // lowering critical pushes the warning down with it. Sending the position back keeps the
    // spinner equal to the text, and Apply reads the spinner.
    d.SendSpinnerPosition(kWarnSpinner, warn);
    d.SendSpinnerPosition(kCriticalSpinner, critical);
    d.FormatText(kWarnField, "%d%%", warn);
    d.FormatText(kCriticalField, "%d%%", critical);
}

// Each setting is changed in memory first and then written from there, so registry and memory get
// the same value. The order of the two thresholds is not checked again here; it rests on
// OnSpinnerChange having corrected the spinners.
void VoltagePage::Apply(System& s, ValueWriter& writer) {
    Settings& st = s.settings;
    for (int i = 0; i < kNominals; ++i) {
        st.VoltNominal[i] = VoltsOfHundredths(dialog_.SpinnerPosition(kNominalSpinner + i));
        writer.Double("VoltNominal%d", i, st.VoltNominal[i]);
    }
    ReadEdit(kLabel1Field, st.VoltLabel1);
    writer.String("VoltLabel1", st.VoltLabel1);
    ReadEdit(kLabel2Field, st.VoltLabel2);
    writer.String("VoltLabel2", st.VoltLabel2);
    st.VoltWarnThreshold = dialog_.SpinnerPosition(kWarnSpinner);
    writer.Dword("VoltWarnThreshold", st.VoltWarnThreshold);
    st.VoltCriticalThreshold = dialog_.SpinnerPosition(kCriticalSpinner);
    writer.Dword("VoltCriticalThreshold", st.VoltCriticalThreshold);
}

}  // namespace kelvora
