/*
 * Runs the settings page for what happens on warnings and critical events and for the two logs. A
 * constexpr table lays out the controls, and the ids above it tie that table to the methods.
 * Initialise copies the settings into the controls, OnSpinnerChange and OnCommand change only the
 * controls while the page is open, and Apply copies the controls back into the settings and hands
 * each value to the writer. Edits therefore reach the settings only through Apply.
 */
#include "ui/tasks_page.h"

#include <string>

#include "system.h"
#include "ui/file_dialog.h"
#include "ui/history_period.h"
#include "ui/page_template.h"
#include "ui/page_units.h"
#include "ui/value_writer.h"

namespace kelvora {

namespace {

// The methods find controls by these ids alone, so each id must stay unique on the page and agree
// with its entry in kControls.
constexpr int kPageId = 139;
constexpr int kWarningTopCheck = 1106;
constexpr int kWarningBeepCheck = 1104;
constexpr int kWarningBlinkCheck = 1105;
constexpr int kEventLogCheck = 1102;
constexpr int kWarningExecCheck = 1127;
constexpr int kWarningPathField = 1128;
constexpr int kWarningBrowse = 1130;
constexpr int kCriticalActionList = 1121;
constexpr int kCriticalExecCheck = 1132;
constexpr int kCriticalPathField = 1129;
constexpr int kCriticalBrowse = 1131;
constexpr int kHistoryLogCheck = 1103;
constexpr int kMinutesField = 1109;
constexpr int kMinutesSpinner = 1110;
constexpr int kSecondsField = 1111;
constexpr int kSecondsSpinner = 1112;
constexpr int16_t kPathCapacity = 256;
// The program paths are kept as the file system spells them, so that the launcher
// finds a program whose name has characters code page 1252 lacks.
constexpr uint8_t kPathStyle = kStyleScrolls | kStyleFileName;

// The critical actions; an entry's position is its SuspendCritical value.
constexpr const char* kCriticalActions[] = {"Do nothing", "Suspend", "Shutdown"};

// A browse button, the title of its file dialog and the field it fills.
struct Browse {
    int button;
    const char* title;
    int field;
};
// OnCommand searches this table, so another browse button needs a row here and its controls in
// kControls, but no new branch.
constexpr Browse kBrowses[] = {
    {kWarningBrowse, "Executable for Warning Event", kWarningPathField},
    {kCriticalBrowse, "Executable for Critical Event", kCriticalPathField},
};

using namespace page_controls;

// clang-format off
constexpr ControlTemplate kControls[] = {
    Label("On Warning", {5, 5, 40, 8}),
    Line({50, 10, 49, 1}),
    Check(kWarningTopCheck, "Bring Window to &Top", {10, 20, 85, 8}),
    Check(kWarningBeepCheck, "&Beep Speaker", {10, 35, 70, 8}),
    Check(kWarningBlinkCheck, "B&link Status Icon", {10, 50, 70, 8}),
    Check(kEventLogCheck, "Log &Event", {10, 65, 70, 8}),
    Check(kWarningExecCheck, "E&xecute Program", {10, 80, 75, 8}),
    Edit(kWarningPathField, {15, 90, 65, 12}, kPathCapacity, kPathStyle),
    Button(kWarningBrowse, "...", {85, 90, 10, 10}),
    Label("On Critical", {105, 5, 40, 8}),
    Line({145, 10, 60, 1}),
    List(kCriticalActionList, {110, 20, 80, 40}),
    Check(kCriticalExecCheck, "E&xecute Program", {110, 40, 75, 8}),
    Edit(kCriticalPathField, {115, 55, 65, 12}, kPathCapacity, kPathStyle),
    Button(kCriticalBrowse, "...", {185, 55, 10, 10}),
    Check(kHistoryLogCheck, "&History Log", {105, 75, 55, 8}),
    Line({160, 80, 43, 1}),
    Number(kMinutesField, {110, 90, 25, 12}),
    Spinner(kMinutesSpinner, {130, 90, 11, 15}),
    Label("min", {140, 90, 15, 8}),
    Number(kSecondsField, {160, 90, 25, 12}),
    Spinner(kSecondsSpinner, {180, 90, 11, 15}),
    Label("sec", {190, 90, 15, 8}),
};
// clang-format on

constexpr DialogTemplate kTemplate = PageTemplate(kPageId, "Tasks", kControls);

// The longest path the dialog's 256-byte file-name buffer holds with its 0.
constexpr size_t kLongestPath = 255;

}  // namespace

const DialogTemplate& TasksPageTemplate() {
    return kTemplate;
}

TasksPage::TasksPage() : PropertyPage(kTemplate) {}

// Fills the check boxes, paths, spinners and list from the settings. The minutes and seconds
// number fields are not written here; OnSpinnerChange writes their text from the spinner
// positions.
void TasksPage::Initialise(const System& s) {
    const Settings& st = s.settings;
    Dialog& d = dialog_;
    SetCheck(kWarningTopCheck, st.WarningTop);
    SetCheck(kWarningBeepCheck, st.WarningBeep);
    SetCheck(kWarningBlinkCheck, st.WarningBlink);
    SetCheck(kWarningExecCheck, st.WarningExec);
    d.SetText(kWarningPathField, st.WarningExecPath);
    SetCheck(kEventLogCheck, st.Log[0]);
    SetCheck(kHistoryLogCheck, st.Log[1]);
    d.SendSpinnerRange(kMinutesSpinner, 0, kHistoryMinutesHighest);
    d.SendSpinnerPosition(kMinutesSpinner, st.LogInterval);
    d.SendSpinnerRange(kSecondsSpinner, 0, kSecondsPositionHighest);
    // The seconds exist in three forms: the setting counts steps, the spinner holds a position,
    // and the field shows seconds. Each crossing needs its own conversion, and Apply uses the
    // reverse of this one.
    d.SendSpinnerPosition(kSecondsSpinner, SecondsPositionOfSteps(st.LogIntervalSec));
    int32_t code = 0;
    // The code counts up with the array, giving "Do nothing" 0, "Suspend" 1 and "Shutdown" 2.
    // Reordering the names would change what an already stored value means.
    for (const char* action : kCriticalActions)
        d.AddListEntry(kCriticalActionList, code++, action);
    d.SelectListEntry(kCriticalActionList, st.SuspendCritical);  // none outside 0 to 2
    SetCheck(kCriticalExecCheck, st.CriticalExec);
    d.SetText(kCriticalPathField, st.CriticalExecPath);
}

// Both positions are read and settled as a pair, since the minutes and seconds together make one
// period. The settled pair is then written back to the spinners, and the field texts are made from
// that same pair, so arrows and numbers agree.
void TasksPage::OnSpinnerChange(const System&) {
    Dialog& d = dialog_;
    const HistoryPeriodSpinners p = SettleHistoryPeriod(
        {d.SpinnerPosition(kMinutesSpinner), d.SpinnerPosition(kSecondsSpinner)});
    d.SendSpinnerPosition(kSecondsSpinner, p.secondsPosition);
    d.SendSpinnerPosition(kMinutesSpinner, p.minutes);
    d.FormatText(kSecondsField, "%d", SecondsOfPosition(p.secondsPosition));
    d.FormatText(kMinutesField, "%d", p.minutes);
}

// An id that belongs to no browse button falls through the loop and changes nothing.
void TasksPage::OnCommand(int id, FileDialog& files) {
    for (const Browse& b : kBrowses) {
        if (b.button != id)
            continue;
        std::string chosen;
        if (!files.ChooseFile(b.title, chosen))
            return;  // cancelled or failed: the field keeps its path
        // The size counts bytes: a path of 255 still fits with its 0, while one of 256 is refused
        // whole rather than cut, since a shortened path would name another file.
        if (chosen.size() > kLongestPath)
            return;  // the dialog's buffer cannot take it: the dialog fails
        dialog_.SetText(b.field, chosen.c_str());
        return;
    }
}

// Each setting is updated first and then written from the updated member, so the running program
// and the stored value agree. The spinners are taken as they stand: the period is not settled
// again here, which relies on OnSpinnerChange having done so.
void TasksPage::Apply(System& s, ValueWriter& writer) {
    Settings& st = s.settings;
    // Index 0 is the event log and index 1 the history log, the same order in which Initialise
    // reads them.
    st.Log[0] = CheckFlag(kEventLogCheck);
    writer.Dword("Log%d", 0, st.Log[0]);
    st.Log[1] = CheckFlag(kHistoryLogCheck);
    writer.Dword("Log%d", 1, st.Log[1]);
    st.LogInterval = dialog_.SpinnerPosition(kMinutesSpinner);
    writer.Dword("LogInterval", st.LogInterval);
    // Turns the spinner position back into the steps the setting holds; storing the position
    // itself would make the next Initialise convert it a second time.
    st.LogIntervalSec = StepsOfSecondsPosition(dialog_.SpinnerPosition(kSecondsSpinner));
    writer.Dword("LogIntervalSec", st.LogIntervalSec);
    // The entries' codes are their positions; a value outside them selects none and
    // is kept.
    st.SuspendCritical = SelectedCode16Or(kCriticalActionList, st.SuspendCritical);
    // The value is written even when no entry is selected: a stored 7 selects nothing in
    // Initialise, stays 7 here and is written back as 7.
    writer.Dword("SuspendCritical", st.SuspendCritical);
    st.WarningTop = CheckFlag(kWarningTopCheck);
    writer.Dword("WarningTop", st.WarningTop);
    st.WarningBeep = CheckFlag(kWarningBeepCheck);
    writer.Dword("WarningBeep", st.WarningBeep);
    st.WarningBlink = CheckFlag(kWarningBlinkCheck);
    writer.Dword("WarningBlink", st.WarningBlink);
    st.WarningExec = CheckFlag(kWarningExecCheck);
    writer.Dword("WarningExec", st.WarningExec);
    // The path is read and written whether or not its check box is ticked, so switching the
    // program off does not lose the path. The critical path below is treated the same way.
    ReadEdit(kWarningPathField, st.WarningExecPath);
    writer.String("WarningExecPath", st.WarningExecPath);
    st.CriticalExec = CheckFlag(kCriticalExecCheck);
    writer.Dword("CriticalExec", st.CriticalExec);
    ReadEdit(kCriticalPathField, st.CriticalExecPath);
    writer.String("CriticalExecPath", st.CriticalExecPath);
}

}  // namespace kelvora
