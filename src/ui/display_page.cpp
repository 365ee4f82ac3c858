/*
 * Carries the tray icon and tooltip choices between the settings and a dialog page laid out by a
 * constant control table. Initialise fills the controls from the settings, OnSpinnerChange keeps
 * the seconds field in step with its spinner, and Apply reads the controls back and hands each
 * value to the writer. The loops use one index n both for the setting and for the control id, so
 * the ids of each run in the table have to stay consecutive.
 */
#include "ui/display_page.h"

#include "system.h"
#include "ui/page_template.h"
#include "ui/value_writer.h"

namespace kelvora {

namespace {

constexpr int kPageId = 134;
// Temperature n is shown in the icon by check box 1117 + n and in the tooltip by
// 1125 + n; fan n in the tooltip by 1129 + n.
constexpr int kTemps = 4;
constexpr int kFans = 3;
constexpr int kIconCheck = 1117;
constexpr int kTipCheck = 1125;
constexpr int kFanTipCheck = 1129;
constexpr int kSwapField = 1123;
constexpr int kSwapSpinner = 1124;
constexpr int kCelsiusRadio = 1121;
constexpr int kFahrenheitRadio = 1122;
// Temperatures 3 and 4 are named by the settings: their boxes take the names.
constexpr int kNamedTemp3 = 2;
constexpr int kNamedTemp4 = 3;

// Limits of the swap interval in seconds, given to the spinner as its range; 0 is not among them.
constexpr int32_t kSwapLowest = 1;
constexpr int32_t kSwapHighest = 10;
// TempUnits holds the letter itself, which Apply writes as a single byte.
constexpr char kCelsius = 'C';
constexpr char kFahrenheit = 'F';

using namespace page_controls;

// clang-format off
constexpr ControlTemplate kControls[] = {
    Label("Status Icon Temperature", {5, 5, 80, 8}),
    Line({90, 10, 115, 1}),
    Check(1117, "Motherboard", {10, 20, 55, 8}),
    Check(1118, "CPU", {10, 30, 55, 8}),
    Check(1119, "", {70, 20, 55, 8}),
    Check(1120, "", {70, 30, 55, 8}),
    Label("swap every", {130, 20, 45, 8}),
    Number(kSwapField, {130, 30, 25, 12}),
    Spinner(kSwapSpinner, {150, 30, 11, 15}),
    Label("seconds", {160, 30, 35, 8}),
    Label("Temperature Units", {5, 50, 65, 8}),
    Line({70, 55, 14, 1}),
    Radio(kCelsiusRadio, "&Celsius", {10, 65, 60, 8}, true),
    Radio(kFahrenheitRadio, "&Fahrenheit", {10, 75, 60, 8}, false),
    StartsGroup(Label("ToolTip", {90, 50, 30, 8})),  // ends the units' group
    Line({120, 55, 83, 1}),
    Check(1125, "Motherboard", {95, 65, 55, 8}),
    Check(1126, "CPU", {95, 75, 55, 8}),
    Check(1127, "", {95, 85, 55, 8}),
    Check(1128, "", {95, 95, 55, 8}),
    Check(1129, "Fan &1", {160, 65, 40, 8}),
    Check(1130, "Fan &2", {160, 75, 40, 8}),
    Check(1131, "Fan &3", {160, 85, 40, 8}),
};
// clang-format on

constexpr DialogTemplate kTemplate = PageTemplate(kPageId, "Display", kControls);

}  // namespace

const DialogTemplate& DisplayPageTemplate() {
    return kTemplate;
}

DisplayPage::DisplayPage() : PropertyPage(kTemplate) {}

void DisplayPage::Initialise(const System& s) {
    const Settings& st = s.settings;
    Dialog& d = dialog_;
    // A stored unit that is neither letter checks no radio button here.
    if (st.TempUnits == kCelsius)
        d.CheckRadio(kCelsiusRadio);
    if (st.TempUnits == kFahrenheit)
        d.CheckRadio(kFahrenheitRadio);
    for (int n = 0; n < kTemps; ++n) {
        SetCheck(kIconCheck + n, st.TempStatusIcon[n]);
        SetCheck(kTipCheck + n, st.TempToolTip[n]);
    }
    for (int n = 0; n < kFans; ++n)
        SetCheck(kFanTipCheck + n, st.FanToolTip[n]);
    // The template leaves these boxes without text. The named temperatures have indexes 2 and 3,
    // so TempLabel3 goes to boxes 1117 + 2 = 1119 and 1125 + 2 = 1127.
    d.SetText(kIconCheck + kNamedTemp3, st.TempLabel3);
    d.SetText(kTipCheck + kNamedTemp3, st.TempLabel3);
    d.SetText(kIconCheck + kNamedTemp4, st.TempLabel4);
    d.SetText(kTipCheck + kNamedTemp4, st.TempLabel4);
    d.SendSpinnerRange(kSwapSpinner, kSwapLowest, kSwapHighest);
    d.SendSpinnerPosition(kSwapSpinner, st.TempSwapInterval);
}

void DisplayPage::OnSpinnerChange(const System&) {
    dialog_.FormatText(kSwapField, "%d", dialog_.SpinnerPosition(kSwapSpinner));
}

void DisplayPage::Apply(System& s, ValueWriter& writer) {
    Settings& st = s.settings;
    bool anyIcon = false;
    for (int n = 0; n < kTemps; ++n) {
        // Each flag is stored and written before the fallback after the loops can change the first
        // one, which keeps that fallback out of the written values.
        st.TempStatusIcon[n] = CheckFlag(kIconCheck + n);
        writer.Dword("TempStatusIcon%d", n, st.TempStatusIcon[n]);
        st.TempToolTip[n] = CheckFlag(kTipCheck + n);
        writer.Dword("TempToolTip%d", n, st.TempToolTip[n]);
        anyIcon = anyIcon || st.TempStatusIcon[n] != 0;
    }
    for (int n = 0; n < kFans; ++n) {
        st.FanToolTip[n] = CheckFlag(kFanTipCheck + n);
        writer.Dword("FanToolTip%d", n, st.FanToolTip[n]);
    }
    // The icon always shows something: temperature 1 when none is chosen, in this
    // run only (the registry keeps the 0s; the next start applies the same rule).
    if (!anyIcon)
        st.TempStatusIcon[0] = 1;
    // The interval is taken from the spinner; the text in the field is only a display of it and is
    // not parsed.
    st.TempSwapInterval = dialog_.SpinnerPosition(kSwapSpinner);
    writer.Dword("TempSwapInterval", st.TempSwapInterval);
    // Celsius has to be checked to be stored; every other state of the two buttons counts as
    // Fahrenheit.
    st.TempUnits = dialog_.Checked(kCelsiusRadio) ? kCelsius : kFahrenheit;
    writer.Byte("TempUnits", st.TempUnits);
}

}  // namespace kelvora
