/*
 * Lets the user set the nominal speed, divisor and name of three fans, and two limits in percent.
 * Initialise loads the settings into the spinners and name fields and disables the controls that
 * do not apply, OnSpinnerChange turns spinner positions into the texts beside them, and Apply
 * copies positions and names to the settings and the writer. Between these steps the spinners hold
 * the state, speeds in hundreds and divisors as exponents; the number fields are output only, and
 * nothing here reads them back.
 */
#include "ui/fan_page.h"

#include "system.h"
#include "ui/page_template.h"
#include "ui/page_units.h"
#include "ui/value_writer.h"

namespace kelvora {

namespace {

constexpr int kPageId = 126;
// Fan n has its nominal speed in field 1077 + n with spinner 1080 + n, its divisor
// in field 1085 + n with spinner 1088 + n, and its name in field 1097 + n.
constexpr int kFans = 3;
// The n added to these bases counts from 0, so the fan labelled 1 uses 1077, 1080, 1085, 1088 and
// 1097. Each base has three consecutive ids, and the limit controls sit in the gaps between them.
// The fan rows of kControls spell the ids out as numbers, so both places must change together.
constexpr int kNominalField = 1077;
constexpr int kNominalSpinner = 1080;
constexpr int kDivisorField = 1085;
constexpr int kDivisorSpinner = 1088;
constexpr int kNameField = 1097;
constexpr int kWarnField = 1083;
constexpr int kWarnSpinner = 1084;
constexpr int kCriticalField = 1091;
constexpr int kCriticalSpinner = 1092;
constexpr int16_t kNameCapacity = 12;
// The divisor exponents a board without a monitor chip offers (divisors 1 to 8): a
// source that is no chip has no divisors, and its disabled spinners keep this range.
constexpr int32_t kNoChipHighestDivisor = 3;

constexpr int32_t kHundredsLowest = 0;
constexpr int32_t kHundredsHighest = 99;
// Both warning bounds are one above the critical bounds, so critical + 1 is in range for every
// critical position: 10 gives 11 and 89 gives 90.
constexpr int32_t kWarnLowest = 11;
constexpr int32_t kWarnHighest = 90;
constexpr int32_t kCriticalLowest = 10;
constexpr int32_t kCriticalHighest = 89;
// The third fan's divisor is a choice only on chips that offer three.
constexpr int32_t kThirdFan = 2;

using namespace page_controls;

// clang-format off
constexpr ControlTemplate kControls[] = {
    Label("Nominal Speed/RPM", {5, 5, 70, 8}),
    Line({75, 10, 19, 1}),
    Label("Divisor", {100, 5, 25, 8}),
    Line({125, 10, 5, 1}),
    Label("Label", {135, 5, 25, 8}),
    Line({160, 10, 45, 1}),
    Label("Fan &1", {10, 20, 25, 8}),
    Number(1077, {55, 20, 35, 12}),
    Spinner(1080, {85, 20, 10, 15}),
    Number(1085, {100, 20, 30, 12}),
    Spinner(1088, {125, 20, 10, 15}),
    Edit(1097, {140, 20, 60, 12}, kNameCapacity),
    Label("Fan &2", {10, 35, 25, 8}),
    Number(1078, {55, 35, 35, 12}),
    Spinner(1081, {85, 35, 10, 15}),
    Number(1086, {100, 35, 30, 12}),
    Spinner(1089, {125, 35, 10, 15}),
    Edit(1098, {140, 35, 60, 12}, kNameCapacity),
    Label("Fan &3", {10, 50, 25, 8}),
    Number(1079, {55, 50, 35, 12}),
    Spinner(1082, {85, 50, 10, 15}),
    Number(1087, {100, 50, 30, 12}),
    Spinner(1090, {125, 50, 10, 15}),
    Edit(1099, {140, 50, 60, 12}, kNameCapacity),
    Label("Warning", {5, 70, 35, 8}),
    Line({40, 75, 59, 1}),
    Label("&Below", {10, 86, 35, 8}),
    Number(kWarnField, {61, 85, 35, 12}),
    Spinner(kWarnSpinner, {91, 85, 11, 15}),
    Label("Critical", {110, 70, 30, 8}),
    Line({140, 75, 64, 1}),
    Label("&Below", {115, 86, 35, 8}),
    Number(kCriticalField, {165, 85, 35, 12}),
    Spinner(kCriticalSpinner, {195, 85, 11, 15}),
};
// clang-format on

constexpr DialogTemplate kTemplate = PageTemplate(kPageId, "Fan", kControls);

// Sends no new position, so the stored exponent stays in the spinner for Apply to write back.
void DisableDivisor(Dialog& d, int fan) {
    d.SetEnabled(kDivisorField + fan, false);
    d.SetEnabled(kDivisorSpinner + fan, false);
}

// The result is an exponent, not a divisor: 3 lets the spinner go up to divisor 8.
int32_t HighestDivisor(const System& s) {
    return s.source->Applies(SourceFeature::ChipRegisters) ? s.profile.maxDivisorIndex
                                                           : kNoChipHighestDivisor;
}

}  // namespace

const DialogTemplate& FanPageTemplate() {
    return kTemplate;
}

FanPage::FanPage() : PropertyPage(kTemplate) {}

void FanPage::Initialise(const System& s) {
    const Settings& st = s.settings;
    Dialog& d = dialog_;
    for (int n = 0; n < kFans; ++n) {
        d.SendSpinnerRange(kNominalSpinner + n, kHundredsLowest, kHundredsHighest);
        d.SendSpinnerPosition(kNominalSpinner + n, HundredsOfRpm(st.FanNominal[n]));
        d.SendSpinnerRange(kDivisorSpinner + n, 0, HighestDivisor(s));
        d.SendSpinnerPosition(kDivisorSpinner + n, st.FanDivisor[n]);
        d.SetText(kNameField + n, st.FanLabelText[n]);
    }
    d.SendSpinnerRange(kWarnSpinner, kWarnLowest, kWarnHighest);
    d.SendSpinnerPosition(kWarnSpinner, st.FanWarnBelow);
    d.SendSpinnerRange(kCriticalSpinner, kCriticalLowest, kCriticalHighest);
    d.SendSpinnerPosition(kCriticalSpinner, st.FanCriticalBelow);
    for (int n = 0; n < kFans; ++n) {
        const bool present = st.fanPresent[n];
        d.SetEnabled(kNominalField + n, present);
        d.SetEnabled(kNominalSpinner + n, present);
        d.SetEnabled(kNameField + n, present);
    }
    // How many fans the chip lets the user choose a divisor for; none on a source
    // without divisors.
    const int32_t divisorFans =
        s.source->Applies(SourceFeature::FanDivisors) ? s.profile.fanDivisorCount : 0;
    // A count of 3 leaves every divisor enabled, 2 takes away the third fan's, and 0 takes away
    // all of them in the loop below. The present flags above do not touch the divisor controls.
    if (divisorFans < kFans)
        DisableDivisor(d, kThirdFan);
    if (divisorFans == 0) {
        for (int n = 0; n < kFans; ++n)
            DisableDivisor(d, n);
    }
}

void FanPage::OnSpinnerChange(const System&) {
    Dialog& d = dialog_;
    for (int n = 0; n < kFans; ++n) {
        d.FormatText(kNominalField + n, "%d",
                     RpmOfHundreds(d.SpinnerPosition(kNominalSpinner + n)));
        d.FormatText(kDivisorField + n, "%d",
                     DivisorOfExponent(d.SpinnerPosition(kDivisorSpinner + n)));
    }
    int32_t warn = d.SpinnerPosition(kWarnSpinner);
    const int32_t critical = d.SpinnerPosition(kCriticalSpinner);
    // Critical wins: with critical at 40, a warning stepped down to 40 returns to 41, and raising
    // critical to meet the warning pushes the warning up by one.
    if (critical >= warn)
        warn = critical + 1;  // warning stays above the critical percentage
    // The corrected warning has to go back into its spinner, because Apply reads the position
    // again and not the text.
    d.SendSpinnerPosition(kWarnSpinner, warn);
    d.SendSpinnerPosition(kCriticalSpinner, critical);
    d.FormatText(kWarnField, "%d%%", warn);
    d.FormatText(kCriticalField, "%d%%", critical);
}

void FanPage::Apply(System& s, ValueWriter& writer) {
    Settings& st = s.settings;
    // All three fans are stored, whether or not their controls are enabled.
    for (int n = 0; n < kFans; ++n) {
        st.FanNominal[n] = RpmOfHundreds(dialog_.SpinnerPosition(kNominalSpinner + n));
        writer.Dword("FanNominal%d", n, st.FanNominal[n]);
        st.FanDivisor[n] = dialog_.SpinnerPosition(kDivisorSpinner + n);
        writer.Dword("FanDivisor%d", n, st.FanDivisor[n]);
        ReadEdit(kNameField + n, st.FanLabelText[n]);
        writer.String("FanLabelText%d", n, st.FanLabelText[n]);
    }
    // The limits are not compared again here; their order rests on the correction OnSpinnerChange
    // made in the spinner.
    st.FanWarnBelow = dialog_.SpinnerPosition(kWarnSpinner);
    writer.Dword("FanWarnBelow", st.FanWarnBelow);
    st.FanCriticalBelow = dialog_.SpinnerPosition(kCriticalSpinner);
    writer.Dword("FanCriticalBelow", st.FanCriticalBelow);
}

}  // namespace kelvora
