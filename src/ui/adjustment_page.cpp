/*
 * Lets the user set four temperature offsets and one voltage correction. Initialise loads the
 * controls from the settings, OnSpinnerChange turns spinner positions into the text of the number
 * fields, and Apply reads the controls back into the settings and hands the same values to the
 * writer. The spinners hold the offsets; the number fields are display and are not read back.
 */
#include "ui/adjustment_page.h"

#include "system.h"
#include "ui/page_template.h"
#include "ui/page_units.h"
#include "ui/value_writer.h"

namespace kelvora {

namespace {

constexpr int kPageId = 141;
// Temperature n has its offset in field 1070 + n with spinner 1074 + n.
constexpr int kTemps = 4;
// The template below spells these ids as literals, so both places must change together. A fifth
// temperature would give field 1074, which is already the first spinner.
constexpr int kOffsetField = 1070;
constexpr int kOffsetSpinner = 1074;
constexpr int kName3Label = 1083;
constexpr int kName4Label = 1084;
constexpr int kCorrectionList = 1127;

constexpr int32_t kOffsetLowest = 1;     // -99 degrees
constexpr int32_t kOffsetHighest = 199;  // +99 degrees

// The voltage corrections the readings refresh knows, by their codes.
struct Correction {
    int32_t code;
    const char* text;
};
constexpr Correction kCorrections[] = {
    {0, "Normal"},    {1, "Winbond"},       {2, "Tekram"},        {3, "Abit KA7"},
    {4, "FIC AZ-11"}, {5, "PC-Chips M590"}, {6, "PC-Chips M599"}, {7, "QDI BX1"},
};

using namespace page_controls;

// clang-format off
constexpr ControlTemplate kControls[] = {
    Label("Temperature Offset/\xB0" "C", {5, 5, 75, 8}),
    Line({80, 10, 15, 1}),
    Label("&Motherboard", {10, 20, 45, 8}),
    Number(1070, {60, 20, 30, 12}),
    Spinner(1074, {85, 20, 11, 15}),
    Label("&CPU", {10, 35, 45, 8}),
    Number(1071, {60, 35, 30, 12}),
    Spinner(1075, {85, 35, 11, 15}),
    Label(kName3Label, {10, 50, 45, 8}),
    Number(1072, {60, 50, 30, 12}),
    Spinner(1076, {85, 50, 11, 15}),
    Label(kName4Label, {10, 65, 45, 8}),
    Number(1073, {60, 65, 30, 12}),
    Spinner(1077, {85, 65, 11, 15}),
    Label("Voltage dividers", {105, 5, 55, 8}),
    Line({165, 10, 38, 1}),
    List(kCorrectionList, {110, 20, 90, 65}),
};
// clang-format on

constexpr DialogTemplate kTemplate = PageTemplate(kPageId, "Adjustment", kControls);

}  // namespace

const DialogTemplate& AdjustmentPageTemplate() {
    return kTemplate;
}

AdjustmentPage::AdjustmentPage() : PropertyPage(kTemplate) {}

void AdjustmentPage::Initialise(const System& s) {
    const Settings& st = s.settings;
    Dialog& d = dialog_;
    for (int n = 0; n < kTemps; ++n) {
        // The range goes first: a fresh spinner has the range 0 to 0, and a position sent before
        // the range would be clamped to 0.
        d.SendSpinnerRange(kOffsetSpinner + n, kOffsetLowest, kOffsetHighest);
        d.SendSpinnerPosition(kOffsetSpinner + n, OffsetPosition(st.TempOffset[n]));
    }
    d.SetText(kName3Label, st.TempLabel3);
    d.SetText(kName4Label, st.TempLabel4);
    for (const Correction& c : kCorrections)
        d.AddListEntry(kCorrectionList, c.code, c.text);
    SelectCode(kCorrectionList, st.VoltDivider);
    // The corrections rework a board chip's raw inputs; a source with none of its own
    // keeps the stored choice but offers none.
    if (!s.source->Applies(SourceFeature::BoardFormulas))
        d.SetEnabled(kCorrectionList, false);
}

// Rewrites all four fields without asking which spinner moved; a field whose text stays the same
// keeps its revision and is not redrawn.
void AdjustmentPage::OnSpinnerChange(const System&) {
    for (int n = 0; n < kTemps; ++n) {
        dialog_.FormatText(kOffsetField + n, "%+d",
                           DegreesOfOffsetPosition(dialog_.SpinnerPosition(kOffsetSpinner + n)));
    }
}

void AdjustmentPage::Apply(System& s, ValueWriter& writer) {
    Settings& st = s.settings;
    for (int n = 0; n < kTemps; ++n) {
        st.TempOffset[n] = DegreesOfOffsetPosition(dialog_.SpinnerPosition(kOffsetSpinner + n));
        writer.Dword("TempOffset%d", n, st.TempOffset[n]);
    }
    // A disabled list keeps its selection, so applying the page leaves the stored choice in place.
    // The present setting is the fallback when no entry is selected.
    st.VoltDivider = SelectedCode16Or(kCorrectionList, st.VoltDivider);
    writer.Dword("VoltDivider", st.VoltDivider);
}

}  // namespace kelvora
