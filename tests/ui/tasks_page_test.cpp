// The Tasks page: the warning and critical actions, the two programs with their
// browse buttons, and the history period on a minutes spinner and a seconds spinner
// that carries into and borrows from the minutes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "sheet_rig.h"
#include "support/test_names.h"
#include "text/text_utf8.h"
#include "ui/dialog_text.h"
#include "ui/history_period.h"

namespace kelvora {
namespace {

using test::kTasks;

// The seconds spinner counts five-second steps from 1, so position 1 shows 0 seconds and position
// 12 shows 55. Positions 0 and 13 lie just outside a minute and ask for a borrow or a carry.
constexpr int kMinutesField = 1109, kMinutesSpin = 1110, kSecondsField = 1111, kSecondsSpin = 1112;

// Both pairs are spinner positions, minutes first and then the seconds step counted from 1. They
// are not the stored values, whose steps count from 0.
struct SettleCase {
    const char* name;
    HistoryPeriodSpinners moved, settled;
};

// GoogleTest finds this overload by the argument's type and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const SettleCase& c, std::ostream* os) {
    *os << c.name;
}

class HistoryPeriod : public ::testing::TestWithParam<SettleCase> {};

// Calls SettleHistoryPeriod directly, without a sheet, so a failure here points at the carry and
// borrow rule and not at the page around it.
TEST_P(HistoryPeriod, SettlesIntoMinutesAndFiveSecondSteps) {
    const SettleCase& c = GetParam();
    EXPECT_EQ(SettleHistoryPeriod(c.moved), c.settled);
}

// {9, 13} is 9 minutes and 60 seconds, so it carries to {10, 1}, which is 10:00. {10, 0} is one
// step below 10:00 and borrows to {9, 12}, which is 9:55. {0, 1} would be a period of no length
// and rises to {0, 2}, 5 seconds. At the top, {99, 13} has no minute left to carry into and stays
// at 99:55.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryPeriod,
    ::testing::Values(SettleCase{"CarryFromFiftyFive", {9, 13}, {10, 1}},
                      SettleCase{"BorrowFromZeroSeconds", {10, 0}, {9, 12}},
                      SettleCase{"FiveSecondFloor", {0, 1}, {0, 2}},
                      SettleCase{"BorrowFromTheLastMinute", {1, 0}, {0, 12}},
                      SettleCase{"WholeMinutesStay", {1, 1}, {1, 1}},
                      SettleCase{"SecondsInsideStay", {5, 6}, {5, 6}},
                      SettleCase{"CarryIntoTheLastMinute", {98, 13}, {99, 1}},
                      SettleCase{"StopsAtNinetyNineFiftyFive", {99, 13}, {99, 12}},
                      // Only a hand-stored LogIntervalSec below 0 reaches this: the
                      // period is never shorter than 5 seconds.
                      SettleCase{"NothingToBorrowFromIsFiveSeconds", {0, 0}, {0, 2}}),
    test::CaseName());

// A history period as the registry holds it: LogInterval in minutes, LogIntervalSec
// in five-second steps.
struct StoredPeriod {
    // Steps count from 0 here, so 11 is 55 seconds and the matching spinner position is 12. Values
    // outside 0 to 11 can still be stored, and the cases below cover them.
    int32_t minutes, steps;
};

struct PeriodCase {
    const char* name;
    StoredPeriod stored;
    int spinner, clicks;
    const char* minutesShown;
    const char* secondsShown;
    StoredPeriod storedBack;  // after OK
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}

class HistoryPeriodSpinning : public ::testing::TestWithParam<PeriodCase> {};

// Runs the whole way from settings to page to registry. A case with 0 clicks checks what merely
// opening the page and pressing OK does to a stored period.
TEST_P(HistoryPeriodSpinning, ShowsAndStoresThePeriod) {
    const PeriodCase& c = GetParam();
    test::SheetRig t;
    // The settings are filled before Show opens the sheet, since the page takes its values from
    // them.
    t.st().LogInterval = c.stored.minutes;
    t.st().LogIntervalSec = c.stored.steps;
    t.Show(kTasks);
    ASSERT_EQ(t.Spin(c.spinner, c.clicks), SheetStep::Done);
    // The fields are read before OK, because the rig's Ok also runs the posted message that
    // destroys the sheet.
    EXPECT_EQ(t.Text(kTasks, kMinutesField), c.minutesShown);
    EXPECT_EQ(t.Text(kTasks, kSecondsField), c.secondsShown);
    t.Ok();
    // The rig clears the registry after the start, so these values can only come from OK. A
    // missing or wrongly sized value reads as INT32_MIN, which no case expects.
    EXPECT_EQ(t.Dword("LogInterval"), c.storedBack.minutes);
    EXPECT_EQ(t.Dword("LogIntervalSec"), c.storedBack.steps);
    // OK has to change the running settings as well as the registry, or the two would disagree
    // until the next start.
    EXPECT_EQ(t.st().LogInterval, c.storedBack.minutes);
    EXPECT_EQ(t.st().LogIntervalSec, c.storedBack.steps);
}

// Each case: the stored period, the spinner clicked and how often (below 0: down), the
// minutes and seconds shown, and the period stored after OK.
const PeriodCase kPeriodCases[] = {
    {"DefaultShowsTenAndZero", {10, 0}, kSecondsSpin, 0, "10", "0", {10, 0}},
    {"UpFromNineFiftyFive", {9, 11}, kSecondsSpin, 1, "10", "0", {10, 0}},
    {"DownFromTenZero", {10, 0}, kSecondsSpin, -1, "9", "55", {9, 11}},
    {"SecondsCannotFallBelowFive", {0, 3}, kSecondsSpin, -10, "0", "5", {0, 1}},
    {"MinutesDownFromOneGivesFiveSeconds", {1, 0}, kMinutesSpin, -1, "0", "5", {0, 1}},
    {"StoredZeroIsShownAsFiveSeconds", {0, 0}, kSecondsSpin, 0, "0", "5", {0, 1}},
    {"AtNinetyNineFiftyFiveUpChangesNothing", {99, 11}, kSecondsSpin, 3, "99", "55", {99, 11}},
    {"MinutesStopAtNinetyNine", {98, 4}, kMinutesSpin, 5, "99", "20", {99, 4}},
    {"SecondsCarryAcrossManyMinutes", {0, 1}, kSecondsSpin, 24, "2", "5", {2, 1}},
    {"StoredMinusOneIsFiveSeconds", {0, -1}, kSecondsSpin, 0, "0", "5", {0, 1}},
    {"StoredFarBelowZeroIsFiveSeconds", {-7, INT32_MIN}, kSecondsSpin, 0, "0", "5", {0, 1}},
    {"StoredMinusOneWithMinutesBorrows", {3, -1}, kSecondsSpin, 0, "2", "55", {2, 11}},
    {"LargestStoredStepsCarry", {0, INT32_MAX}, kSecondsSpin, 0, "1", "0", {1, 0}},
    {"StoredStepsBeyondTheRangeCarry", {10, 20}, kSecondsSpin, 0, "11", "0", {11, 0}},
};

// Steps far out of range move the period by one minute at most: {10, 20} becomes 11:00 and not
// 11:40, and {3, -1} becomes 2:55. In range, clicks count in full: 24 clicks from 5 seconds add
// 120 seconds and give 2:05, stored as {2, 1}. The cases with INT32_MIN and INT32_MAX check that
// turning a stored step into a spinner position copes with both ends of the type.
INSTANTIATE_TEST_SUITE_P(Cases, HistoryPeriodSpinning, ::testing::ValuesIn(kPeriodCases),
                         test::CaseName());

// The chosen entry's position is stored. A value stored outside 0 to 2 selects no
// entry, and OK keeps it rather than storing -1 for a list nobody chose from.
TEST(CriticalAction, TheEntrysPositionIsStoredAndNoSelectionKeepsTheValue) {
    // Here selected is the list's position right after opening, with -1 for no entry, and
    // storedBack is what the registry and the settings both hold after OK. The last case shows
    // that a real choice replaces a value that matched no entry.
    struct Case {
        int32_t stored;
        int selected;
        int chosen;  // -1: none chosen
        int32_t storedBack;
    } cases[] = {
        {0, 0, 2, 2},    // "Shutdown"
        {1, 1, -1, 1},   // "Suspend" kept
        {5, -1, -1, 5},  // by hand, kept
        {-1, -1, -1, -1}, {-1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        test::SheetRig t;
        t.st().SuspendCritical = c.stored;
        t.Show(kTasks);
        // This reference points into the open page, so it is not used after Ok, which destroys the
        // sheet.
        const ListState& list = t.Control(kTasks, 1121).list;
        // An assertion and not an expectation, because the next line indexes the third entry.
        ASSERT_EQ(list.entries.size(), 3u);
        EXPECT_EQ(list.entries[2].text, "Shutdown");
        EXPECT_EQ(list.selected, c.selected) << c.stored;
        if (c.chosen >= 0) {
            ASSERT_EQ(t.sheet().Select(1121, c.chosen), SheetStep::Done);
        }
        t.Ok();
        EXPECT_EQ(t.Dword("SuspendCritical"), c.storedBack) << c.stored;
        EXPECT_EQ(t.st().SuspendCritical, c.storedBack) << c.stored;
    }
}

// The button is clicked, and the path lands in the field with the id given here. For a path that
// is chosen and fits, shown spells the same characters as pathUtf8; for a cancelled or too long
// one it is the old path.
struct BrowseCase {
    const char* name;
    int button;
    bool choose;
    std::string pathUtf8;
    int field;
    std::string shown;  // code page 1252
    const char* title;
};

void PrintTo(const BrowseCase& c, std::ostream* os) {
    *os << c.name;
}

class Browse : public ::testing::TestWithParam<BrowseCase> {};

// The chosen path goes into the field as the file system spells it; a cancelled dialog,
// or a path its 256-byte buffer cannot take, leaves the field as it was. Nothing is
// stored before OK.
TEST_P(Browse, PutsTheChosenPathIntoItsFieldOnly) {
    const BrowseCase& c = GetParam();
    test::SheetRig t;
    // The two fields start with different paths, so a result written to the wrong field, or to
    // both, is noticed.
    std::strcpy(t.st().WarningExecPath, "/usr/bin/old-warning");
    std::strcpy(t.st().CriticalExecPath, "/usr/bin/old-critical");
    t.Show(kTasks);
    // The answer is set before the click, because the click shows the dialog and takes the answer
    // before it returns.
    if (c.choose) {
        t.rig.frontEnd.files.Choose(c.pathUtf8);
    } else {
        t.rig.frontEnd.files.Cancel();
    }
    ASSERT_EQ(t.sheet().Click(c.button), SheetStep::Done);
    EXPECT_EQ(t.rig.frontEnd.files.TimesShown(), 1);
    EXPECT_EQ(t.rig.frontEnd.files.LastTitle(), c.title);
    EXPECT_EQ(t.Text(kTasks, c.field), c.shown);
    const int other = c.field == 1128 ? 1129 : 1128;
    EXPECT_EQ(t.Text(kTasks, other),
              other == 1128 ? "/usr/bin/old-warning" : "/usr/bin/old-critical");
    // The settings still hold the old path while the field may already show the new one; OK makes
    // the change.
    EXPECT_STREQ(t.st().WarningExecPath, "/usr/bin/old-warning");
    t.Ok();
    EXPECT_EQ(t.String(c.field == 1128 ? "WarningExecPath" : "CriticalExecPath"), c.shown);
}

// 256 characters, one more than a 256-byte buffer can hold beside its terminating zero. The first
// 255 of them are the longest path that fits.
const std::string kLongPath = "/" + std::string(255, 'p');

INSTANTIATE_TEST_SUITE_P(
    Cases, Browse,
    ::testing::Values(BrowseCase{"WarningProgram", 1130, true, "/opt/alarm/warn.sh", 1128,
                                 "/opt/alarm/warn.sh", "Executable for Warning Event"},
                      BrowseCase{"CriticalProgram", 1131, true, "/opt/alarm/crit.sh", 1129,
                                 "/opt/alarm/crit.sh", "Executable for Critical Event"},
                      BrowseCase{"Cancelled", 1130, false, "", 1128, "/usr/bin/old-warning",
                                 "Executable for Warning Event"},
                      BrowseCase{"AccentsOfTheCodePage", 1131, true, "/home/jos\u00E9/r\u00E9veil",
                                 1129, "/home/jos\u00E9/r\u00E9veil",
                                 "Executable for Critical Event"},
                      BrowseCase{"CharactersOutsideTheCodePage", 1130, true,
                                 "/home/\u0141ukasz/\u8B66\u544A", 1128,
                                 "/home/\u0141ukasz/\u8B66\u544A", "Executable for Warning Event"},
                      BrowseCase{"LongerThanTheBufferFails", 1130, true, kLongPath, 1128,
                                 "/usr/bin/old-warning", "Executable for Warning Event"},
                      BrowseCase{"TheLongestThatFits", 1131, true, kLongPath.substr(0, 255), 1129,
                                 kLongPath.substr(0, 255), "Executable for Critical Event"}),
    test::CaseName());

// Browse takes the dialog as an argument, so a script can answer it without the front end's own
// file dialog. The counts at the end show that the front end's dialog stayed unused.
TEST(TasksPage, AScriptedBrowseAnswersTheDialogItself) {
    test::SheetRig t;
    std::strcpy(t.st().CriticalExecPath, "/usr/bin/old-critical");
    t.Show(kTasks);
    PresetFileDialog answer;
    answer.Choose("/opt/alarm/crit.sh");
    ASSERT_EQ(t.sheet().Browse(1131, answer), SheetStep::Done);
    EXPECT_EQ(t.Text(kTasks, 1129), "/opt/alarm/crit.sh");
    EXPECT_EQ(answer.LastTitle(), "Executable for Critical Event");
    // The same object is set up again for a second showing. Its count runs on, so 2 below means
    // one chosen and one cancelled dialog, and a cancelled one still returns Done.
    answer.Cancel();
    ASSERT_EQ(t.sheet().Browse(1130, answer), SheetStep::Done);
    EXPECT_EQ(answer.TimesShown(), 2);
    EXPECT_EQ(t.rig.frontEnd.files.TimesShown(), 0);
    // A control of another kind is refused before the dialog appears, so the count stays at 2.
    EXPECT_EQ(t.sheet().Browse(1103, answer), SheetStep::WrongKind);  // a check box
    EXPECT_EQ(answer.TimesShown(), 2);
    t.Ok();
    EXPECT_EQ(t.String("CriticalExecPath"), "/opt/alarm/crit.sh");
}

TEST(TasksPage, TypedPathsKeep255CharactersAndOtherButtonsDoNothing) {
    test::SheetRig t;
    t.Show(kTasks);
    const std::string typed(300, 'x');
    ASSERT_EQ(t.sheet().Type(1128, typed), SheetStep::Done);
    ASSERT_EQ(t.sheet().Type(1129, ""), SheetStep::Done);
    // WrongKind means the id exists but does not take this action, and NoSuchControl means the
    // page has no such id. Neither shows the file dialog.
    EXPECT_EQ(t.sheet().Click(1109), SheetStep::WrongKind);  // a number field
    EXPECT_EQ(t.sheet().Click(1999), SheetStep::NoSuchControl);
    EXPECT_EQ(t.sheet().Type(1121, "Suspend"), SheetStep::WrongKind);
    EXPECT_EQ(t.rig.frontEnd.files.TimesShown(), 0);
    t.Ok();
    EXPECT_EQ(t.String("WarningExecPath"), std::string(255, 'x'));
    // An empty path is stored as a lone terminating zero. Had nothing been written, the rig's
    // String would return its error text and not an empty string.
    EXPECT_EQ(t.String("CriticalExecPath"), "");
}

// The program paths hold the file system's bytes: a name with characters code page
// 1252 lacks, typed or chosen, reaches the settings and the registry unchanged, and an
// older path in code page 1252 is shown by its characters and kept as it is.
TEST(TasksPage, ProgramPathsKeepTheFileSystemsBytes) {
    const std::string cyrillic =
        "/home/\u0432\u0430\u0441\u044F/\u0442\u0440\u0435\u0432\u043E\u0433\u0430.sh";
    test::SheetRig t;
    // The single byte FC is a u with diaeresis in code page 1252 and is not valid UTF-8, so the
    // text shown is converted while the stored bytes stay as they are.
    std::strcpy(t.st().CriticalExecPath, "/opt/m\xFCller/crit");
    t.Show(kTasks);
    // Looks the page up on each call and converts the control's text to UTF-8 as its template
    // needs, so the result can be compared with a UTF-8 literal.
    const auto shown = [&](int id) {
        const Dialog& page = t.Page(kTasks);
        return ShownTextUtf8(*page.FindTemplate(id), *page.Find(id));
    };
    EXPECT_EQ(shown(1129), "/opt/m\u00FCller/crit");
    ASSERT_EQ(t.sheet().Type(1128, cyrillic), SheetStep::Done);
    EXPECT_EQ(t.Text(kTasks, 1128), cyrillic);
    EXPECT_EQ(shown(1128), cyrillic);
    t.Ok();
    EXPECT_EQ(t.String("WarningExecPath"), cyrillic);
    EXPECT_EQ(std::string(t.st().WarningExecPath), cyrillic);
    EXPECT_EQ(t.String("CriticalExecPath"), "/opt/m\xFCller/crit") << "an untouched path is kept";

    // Ok destroyed the first sheet, so this opens a new one from the settings just stored.
    t.Show(kTasks);
    PresetFileDialog answer;
    answer.Choose("/opt/\u8B66\u544A/run");
    ASSERT_EQ(t.sheet().Browse(1131, answer), SheetStep::Done);
    t.Ok();
    EXPECT_EQ(t.String("CriticalExecPath"), "/opt/\u8B66\u544A/run");
}

TEST(TasksPage, ALongTypedPathIsCutAtACharacterBoundary) {
    std::string typed = "//";
    for (int i = 0; i < 300; ++i)
        typed += "\u0436";  // two bytes each
    test::SheetRig t;
    t.Show(kTasks);
    ASSERT_EQ(t.sheet().Type(1128, typed), SheetStep::Done);
    t.Ok();
    const std::string stored = t.String("WarningExecPath");
    // The limit of 255 bytes falls inside a character: after two slashes and 126 characters of two
    // bytes, 254 bytes are used and one is left. A plain cut would keep half of the next character
    // and fail the IsUtf8 check.
    EXPECT_EQ(stored.size(), 254u) << "two slashes and 126 whole characters";
    EXPECT_EQ(stored, typed.substr(0, 254));
    EXPECT_TRUE(IsUtf8(stored));
}

TEST(TasksPage, ChecksFollowTheSettingsAndOkWritesInOrder) {
    test::SheetRig t;
    Settings& st = t.st();
    st.WarningTop = 1;
    st.WarningBeep = 0;
    st.WarningBlink = 7;  // any value other than 0 checks the box
    st.WarningExec = 0;
    st.Log[0] = 0;
    st.Log[1] = 1;
    st.CriticalExec = 1;
    t.Show(kTasks);
    // In the order the settings are filled above: top, beep, blink, exec, the two logs and the
    // critical program.
    const std::pair<int, bool> checks[] = {{1106, true},  {1104, false}, {1105, true},
                                           {1127, false}, {1102, false}, {1103, true},
                                           {1132, true}};
    for (const auto& [id, checked] : checks)
        EXPECT_EQ(t.Checked(kTasks, id), checked) << id;
    // These two clicks turn the beep on and the second log off, so the values checked at the end
    // cover a change in each direction.
    ASSERT_EQ(t.sheet().Click(1104), SheetStep::Done);
    ASSERT_EQ(t.sheet().Click(1103), SheetStep::Done);
    // Cleared just before OK, so the order recorded from here on is that of OK alone.
    t.rig.registry.Clear();
    ASSERT_EQ(t.sheet().Ok(t.rig.s), SheetStep::Done);
    // The Voltage page, shown first, writes its nine values first.
    const std::vector<std::string> order(t.WriteOrder().begin() + 9, t.WriteOrder().end());
    EXPECT_EQ(order, (std::vector<std::string>{"Log0", "Log1", "LogInterval", "LogIntervalSec",
                                               "SuspendCritical", "WarningTop", "WarningBeep",
                                               "WarningBlink", "WarningExec", "WarningExecPath",
                                               "CriticalExec", "CriticalExecPath"}));
    EXPECT_EQ(t.Dword("WarningBeep"), 1);
    // The stored 7 comes back as 1, because a box stores just checked or not, even when nobody
    // clicked it.
    EXPECT_EQ(t.Dword("WarningBlink"), 1);
    EXPECT_EQ(t.Dword("Log1"), 0);
    EXPECT_EQ(t.Dword("CriticalExec"), 1);
}

}  // namespace
}  // namespace kelvora
