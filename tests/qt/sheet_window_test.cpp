// The property sheet's window on the desktop: its tabs and buttons, and the mouse and
// the keyboard on its pages reaching the sheet's model; what OK, Cancel and the
// closed sheet then do to the settings, the registry, the alarm state and the tray.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <string>

#include "platform/registry_store.h"
#include "sheet_window_rig.h"
#include "support/test_names.h"
#include "ui/qt/up_down_control.h"

namespace kelvora {
namespace {

using test::kAdjustment;
using test::kDisplay;
using test::kFan;
using test::kTasks;
using test::kTemperature;
using test::kVoltage;
using test::SheetRig;
using test::SheetWindows;

TEST(SheetWindow, OpensOnceWithATabPerPageAndOkAndCancel) {
    SheetRig t;
    t.Open();
    ASSERT_EQ(SheetWindows().size(), 1u);
    SheetWindow* window = t.Window();
    ASSERT_EQ(SheetWindows().front(), window);
    EXPECT_EQ(window->windowTitle(), "Kelvora Properties");
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_FALSE(window->windowIcon().isNull());
    const QTabWidget* tabs = window->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), kSheetPageCount);
    const char* captions[] = {"Voltage", "Adjustment"};
    EXPECT_EQ(tabs->tabText(0), captions[0]);
    EXPECT_EQ(tabs->tabText(kAdjustment), captions[1]);
    for (int i = 0; i < kSheetPageCount; ++i)
        EXPECT_EQ(tabs->tabText(i), t.rig.window.Sheet().Page(i).Caption()) << i;
    std::vector<QString> buttons;
    for (const QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->parentWidget() == window)
            buttons.push_back(b->text());
    }
    EXPECT_EQ(buttons, (std::vector<QString>{"OK", "Cancel"})) << "no Apply";
    EXPECT_EQ(window->OkButton()->text(), "OK");
    // A second open only brings the window to the front.
    t.rig.link.PostCommand(kCommandProperties);
    test::QtRig::Settle();
    EXPECT_EQ(SheetWindows().size(), 1u);
    EXPECT_EQ(t.Window(), window);
    EXPECT_EQ(t.rig.frontEnd.FrontWindow(), window);
}

// A page's view is made when its tab is first shown, after the sheet has created
// the page from the settings; it shows the page's controls as the model has them.
TEST(SheetWindow, APageIsMadeWhenItsTabIsFirstShown) {
    SheetRig t;
    t.Open();
    SheetWindow* window = t.Window();
    EXPECT_NE(window->ViewAt(kVoltage), nullptr);
    EXPECT_EQ(window->ViewAt(kFan), nullptr);
    EXPECT_FALSE(t.rig.window.Sheet().Created(kFan));
    t.Show(kFan);
    EXPECT_TRUE(t.rig.window.Sheet().Created(kFan));
    EXPECT_EQ(t.rig.window.Sheet().CurrentPage(), kFan);
    ASSERT_NE(window->ViewAt(kFan), nullptr);
    EXPECT_EQ(window->ShownView(), window->ViewAt(kFan));
    const Dialog& model = t.rig.window.Sheet().Page(kFan).Controls();
    ASSERT_EQ(window->ViewAt(kFan)->Count(), model.Count());
    EXPECT_EQ(t.Shown(1077), "4400");
    EXPECT_EQ(t.Shown(1097), "CPU");
    EXPECT_TRUE(t.Control(1097)->isVisible());
    EXPECT_EQ(window->ViewAt(kTemperature), nullptr) << "a page never shown has no view";
    // Tab runs through the page's controls, then to OK and Cancel.
    t.Control(1083)->setFocus();
    test::PressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), t.Control(1091));
    test::PressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), window->OkButton());
    test::PressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), window->CancelButton());
}

// The picture of a page is the window with that page in front; the tab in front
// afterwards, the sheet's current page and its created pages are as before.
TEST(SheetWindow, APictureOfAPageChangesNeitherTheTabNorTheSheet) {
    SheetRig t;
    t.Open();
    t.Show(kFan);
    t.Show(kVoltage);
    SheetWindow* window = t.Window();
    const QImage voltage = window->Picture(kVoltage);
    const QImage fan = window->Picture(kFan);
    EXPECT_EQ(fan.size(), window->grab().size());
    EXPECT_NE(fan, voltage);
    EXPECT_EQ(window->ShownPage(), kVoltage);
    EXPECT_EQ(t.rig.window.Sheet().CurrentPage(), kVoltage);
    for (int i = 0; i < kSheetPageCount; ++i)
        EXPECT_EQ(t.rig.window.Sheet().Created(i), i == kVoltage || i == kFan) << i;
    EXPECT_EQ(window->Picture(kVoltage), voltage);
}

// An arrow click is one spinner message to the page: the field shows the new
// position, and the page's cross-limit moves the other spinner's field with it.
struct SpinCase {
    const char* name;
    int page;
    int spinner;
    int clicks;
    int field;
    const char* shows;
    int otherField;
    const char* otherShows;
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetSpinner : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SheetSpinner, AnArrowClickReachesThePage) {
    const SpinCase& c = GetParam();
    SheetRig t;
    t.Open();
    t.Show(c.page);
    t.ClickArrow(c.spinner, c.clicks);
    EXPECT_EQ(t.Shown(c.field), c.shows);
    EXPECT_EQ(t.Shown(c.otherField), c.otherShows);
    EXPECT_EQ(t.Shown(c.field).toStdString(), t.State(c.page, c.field).text.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetSpinner,
    ::testing::Values(
        SpinCase{"VoltageWarningUp", kVoltage, 1065, 1, 1064, "11%", 1066, "20%"},
        SpinCase{"VoltageCriticalDownDragsTheWarning", kVoltage, 1067, -11, 1066, "9%", 1064, "8%"},
        SpinCase{"VoltageNominalDown", kVoltage, 1059, -5, 1054, "1.60", 1064, "10%"},
        SpinCase{"FanCriticalUpPushesTheWarning", kFan, 1092, 10, 1091, "70%", 1083, "71%"},
        SpinCase{"TemperatureWarningStopsBelowCritical", kTemperature, 1066, 30, 1062, "44.0", 1135,
                 "45.0"},
        SpinCase{"HistoryPeriodCarriesIntoTheMinutes", kTasks, 1112, 12, 1111, "0", 1109, "11"},
        SpinCase{"OffsetDown", kAdjustment, 1074, -5, 1070, "-5", 1071, "+0"}),
    test::CaseName());

// The arrow keys in a number field are its up-down control's arrows.
TEST(SheetWindow, TheArrowKeysInANumberFieldMoveItsSpinner) {
    SheetRig t;
    t.Open();
    QWidget* field = t.Control(1064);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus);
    field->setFocus();
    test::PressKey(*t.Window(), Qt::Key_Up);
    test::PressKey(*t.Window(), Qt::Key_Up);
    EXPECT_EQ(t.Shown(1064), "12%");
    test::PressKey(*t.Window(), Qt::Key_Down);
    EXPECT_EQ(t.Shown(1064), "11%");
    EXPECT_EQ(t.State(kVoltage, 1065).spinner.position, 11);
}

// The keyboard on a page is the main window's: Tab stops once in a tab group (the
// unit radio buttons are one, entered at the checked button) and at each control no
// group start gathers, then at OK, Cancel and the tabs; the arrow keys move within a
// group, checking the radio button they reach; Space toggles a box; a letter clicks
// the control it is the mnemonic of.
TEST(SheetWindow, TheKeyboardOnAPageWorksAsInTheMainWindow) {
    SheetRig t;
    t.Open();
    t.Show(kDisplay);
    SheetWindow& w = *t.Window();
    QWidget* tabs = w.findChild<QTabBar*>();
    ASSERT_EQ(w.focusWidget(), t.Control(1117)) << "the page's first control";
    const std::vector<QWidget*> tabStops = {t.Control(1118), t.Control(1119),  t.Control(1120),
                                            t.Control(1123), t.Control(1121),  t.Control(1125),
                                            w.OkButton(),    w.CancelButton(), tabs,
                                            t.Control(1117)};
    for (size_t i = 0; i < tabStops.size(); ++i) {
        test::PressKey(w, Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), tabStops[i]) << "Tab " << i + 1;
    }
    t.Control(1125)->setFocus();
    test::PressKey(w, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(w.focusWidget(), t.Control(1121)) << "into the radio group at the checked one";
    test::PressKey(w, Qt::Key_Down);
    EXPECT_EQ(w.focusWidget(), t.Control(1122));
    EXPECT_TRUE(t.State(kDisplay, 1122).checked);
    EXPECT_FALSE(t.State(kDisplay, 1121).checked);
    EXPECT_TRUE(t.As<QRadioButton>(1122)->isChecked());
    EXPECT_FALSE(t.As<QRadioButton>(1121)->isChecked());
    test::PressKey(w, Qt::Key_Down);
    EXPECT_EQ(w.focusWidget(), t.Control(1121)) << "round the group's end";
    EXPECT_TRUE(t.State(kDisplay, 1121).checked);
    test::PressKey(w, Qt::Key_Up);
    EXPECT_TRUE(t.State(kDisplay, 1122).checked);
    test::PressKey(w, Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), t.Control(1125)) << "out of the radio group";
    test::PressKey(w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.focusWidget(), t.Control(1122)) << "back at the button now checked";
    // In the tooltip's group of check boxes the arrows move, Space toggles.
    t.Control(1125)->setFocus();
    const bool cpuTip = t.State(kDisplay, 1126).checked;
    test::PressKey(w, Qt::Key_Right);
    EXPECT_EQ(w.focusWidget(), t.Control(1126));
    EXPECT_EQ(t.State(kDisplay, 1126).checked, cpuTip) << "an arrow checks no box";
    test::PressKey(w, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_NE(t.State(kDisplay, 1126).checked, cpuTip);
    test::PressKey(w, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    EXPECT_EQ(w.focusWidget(), t.Control(1121));
    EXPECT_TRUE(t.State(kDisplay, 1121).checked);
    test::PressKey(w, Qt::Key_Left);
    t.PressOk();
    EXPECT_EQ(t.rig.s.settings.TempUnits, 'F');
    EXPECT_EQ(t.rig.s.settings.TempToolTip[1], cpuTip ? 0 : 1);
}

// The tabs take the arrow keys: the page changes and the focus stays on the tabs.
TEST(SheetWindow, TheArrowKeysOnTheTabsChangeThePage) {
    SheetRig t;
    t.Open();
    SheetWindow& w = *t.Window();
    w.CancelButton()->setFocus();
    test::PressKey(w, Qt::Key_Tab);
    QWidget* tabs = w.findChild<QTabBar*>();
    ASSERT_EQ(w.focusWidget(), tabs);
    test::PressKey(w, Qt::Key_Right);
    test::QtRig::Settle();
    EXPECT_EQ(w.ShownPage(), kTemperature);
    EXPECT_EQ(t.rig.window.Sheet().CurrentPage(), kTemperature);
    EXPECT_EQ(w.focusWidget(), tabs);
    test::PressKey(w, Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), t.Control(1062)) << "Tab goes on into the page";
}

// The up-down control sits at the right edge of the field it belongs to, at the
// field's height.
TEST(SheetWindow, ASpinnerSitsAtTheRightEdgeOfItsField) {
    SheetRig t;
    t.Open();
    for (const auto& [field, spinner] : {std::pair{1054, 1059}, std::pair{1066, 1067}}) {
        const QRect f = t.Control(field)->geometry();
        const QRect s = t.Control(spinner)->geometry();
        EXPECT_EQ(s.left(), f.right() + 1) << spinner;
        EXPECT_EQ(s.top(), f.top()) << spinner;
        EXPECT_EQ(s.height(), f.height()) << spinner;
        auto* arrows = t.As<UpDownControl>(spinner);
        EXPECT_EQ(arrows->UpArrow()->arrowType(), Qt::UpArrow);
        EXPECT_LT(arrows->UpArrow()->geometry().bottom(), arrows->DownArrow()->geometry().top());
    }
}

// What the user types reaches the page at every key, and the field is not redrawn
// under the cursor while the model holds what it shows.
TEST(SheetWindow, TypingInANameFieldReachesThePage) {
    SheetRig t;
    t.Open();
    t.ClearField(1132);
    t.TypeInto(1132, "abc");
    EXPECT_EQ(std::string(t.State(kVoltage, 1132).text.c_str()), "abc");
    test::PressKey(*t.Window(), Qt::Key_Left);
    t.TypeInto(1132, "X");
    EXPECT_EQ(t.Shown(1132), "abXc");
    EXPECT_EQ(t.As<QLineEdit>(1132)->cursorPosition(), 3) << "the cursor stays after the X";
    EXPECT_EQ(std::string(t.State(kVoltage, 1132).text.c_str()), "abXc");
    t.PressOk();
    EXPECT_EQ(t.String("VoltLabel1"), "abXc");
}

// Bad input through the view: nothing breaks, and the page stores what its rules
// say (at most five characters of a voltage name, eleven of a fan name).
struct NameCase {
    const char* name;
    int page;
    int field;
    int length;
    const char* value;
    const char* stored;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SheetName, IsStoredAsThePageRulesSay) {
    const NameCase& c = GetParam();
    SheetRig t;
    t.Open();
    t.Show(c.page);
    t.ClearField(c.field);
    const std::string typed = c.length > 0 ? std::string(static_cast<size_t>(c.length), 'n') : "";
    t.TypeInto(c.field, QString::fromStdString(typed));
    t.PressOk();
    EXPECT_EQ(t.String(c.value), c.stored);
    EXPECT_EQ(t.rig.frontEnd.SheetShown(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetName,
    ::testing::Values(NameCase{"EmptyVoltageName", kVoltage, 1132, 0, "VoltLabel1", ""},
                      NameCase{"LongVoltageName", kVoltage, 1133, 300, "VoltLabel2", "nnnnn"},
                      NameCase{"LongFanName", kFan, 1098, 300, "FanLabelText1", "nnnnnnnnnnn"},
                      NameCase{"EmptyFanName", kFan, 1099, 0, "FanLabelText2", ""}),
    test::CaseName());

// A drop-down list shows the page's entries and selection (none when the stored
// code has no entry, which OK then keeps), and the user's choice reaches the page.
TEST(SheetWindow, AListShowsThePagesEntriesAndTakesTheUsersChoice) {
    SheetRig t;
    t.rig.registry.values["VoltDivider"] = {kRegDword, {9, 0, 0, 0}};
    t.Open();
    t.Show(kAdjustment);
    auto* dividers = t.As<QComboBox>(1127);
    ASSERT_NE(dividers, nullptr);
    EXPECT_FALSE(dividers->isEditable());
    EXPECT_EQ(dividers->count(), 8);
    EXPECT_EQ(dividers->itemText(3), "Abit KA7");
    EXPECT_EQ(dividers->currentIndex(), -1) << "no entry has the code 9";
    t.Show(kTasks);
    auto* critical = t.As<QComboBox>(1121);
    ASSERT_NE(critical, nullptr);
    critical->setCurrentIndex(2);  // as the user's pick in the opened list
    EXPECT_EQ(t.State(kTasks, 1121).list.selected, 2);
    t.PressOk();
    EXPECT_EQ(t.Dword("SuspendCritical"), 2);
    EXPECT_EQ(t.Dword("VoltDivider"), 9) << "a list left without a selection keeps its code";
}

// OK stores every shown page and writes the registry; Cancel, Escape and the close
// box store nothing; Enter is OK unless a push button has the focus. Each closes the
// sheet, which the message loop destroys and evaluates once.
struct CloseCase {
    const char* name;
    std::function<void(SheetWindow&)> close;
    bool stores;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(SheetClose, StoresOnlyOnOk) {
    const CloseCase& c = GetParam();
    SheetRig t;
    t.Open();
    t.ClickArrow(1065, 2);  // the voltage warning threshold from 10 to 12
    t.rig.registry.writes = 0;
    c.close(*t.Window());
    test::QtRig::Settle();
    EXPECT_FALSE(t.rig.window.PropertySheetOpen());
    EXPECT_TRUE(SheetWindows().empty());
    EXPECT_EQ(t.rig.trace.Count("property sheet closed"), 1);
    EXPECT_EQ(t.rig.trace.Count("cycle evaluation"), 1);
    EXPECT_EQ(t.rig.s.settings.VoltWarnThreshold, c.stores ? 12 : 10);
    if (c.stores) {
        EXPECT_GT(t.rig.registry.writes, 0);
        EXPECT_EQ(t.Dword("VoltWarnThreshold"), 12);
    } else {
        EXPECT_EQ(t.rig.registry.writes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetClose,
    ::testing::Values(
        CloseCase{"OkButton", [](SheetWindow& w) { test::MouseClick(*w.OkButton()); }, true},
        CloseCase{"Enter",
                  [](SheetWindow& w) {
                      w.ViewAt(0)->WidgetOf(1064)->setFocus();
                      test::PressKey(w, Qt::Key_Return);
                  },
                  true},
        CloseCase{"EnterOnCancel",
                  [](SheetWindow& w) {
                      w.CancelButton()->setFocus();
                      test::PressKey(w, Qt::Key_Return);
                  },
                  false},
        CloseCase{"CancelButton", [](SheetWindow& w) { test::MouseClick(*w.CancelButton()); },
                  false},
        CloseCase{"Escape", [](SheetWindow& w) { test::PressKey(w, Qt::Key_Escape); }, false},
        CloseCase{"CloseBox", [](SheetWindow& w) { w.close(); }, false}),
    test::CaseName());

// The closed sheet's limits are in force at once: a CPU warning limit lowered below
// the CPU's 47.5 degrees is a warning in the evaluation the loop runs.
TEST(SheetWindow, TheNewLimitsAreEvaluatedWhenTheSheetCloses) {
    SheetRig t;
    t.Open();
    ASSERT_FALSE(t.rig.s.alarm.tempInWarning[1]);
    t.Show(kTemperature);
    t.ClickArrow(1067, -20);  // the CPU warning limit from 60 to 40
    EXPECT_EQ(t.Shown(1063), "40.0");
    EXPECT_FALSE(t.rig.s.alarm.tempInWarning[1]) << "the old limits while the sheet is open";
    t.PressOk();
    EXPECT_EQ(t.rig.s.settings.TempUpper[1], 40);
    EXPECT_EQ(t.rig.trace.Count("cycle evaluation warningCount=0"), 1);
    EXPECT_TRUE(t.rig.s.alarm.tempInWarning[1]);
}

// The Display page's unit and icon selection are used from the icon's next rotation:
// it shows the CPU alone, in Fahrenheit; the next cycle's tooltip is in Fahrenheit.
TEST(SheetWindow, TheDisplayPagesChoicesReachTheTray) {
    SheetRig t;
    for (int i = 0; i < 4; ++i)  // the icon shows the motherboard, the CPU and Aux1
        t.rig.registry.values["TempStatusIcon" + std::to_string(i)] = {
            kRegDword, {static_cast<uint8_t>(i < 3), 0, 0, 0}};
    t.Open();
    t.rig.RunTo(1000);
    ASSERT_NE(t.rig.frontEnd.Tray().ToolTip().indexOf(u"\u00B0C"), -1);
    t.Show(kDisplay);
    for (const int id : {1117, 1119})  // Motherboard and Aux1 off the icon
        test::MouseClick(*t.Control(id));
    test::MouseClick(*t.Control(1122));
    EXPECT_TRUE(t.As<QRadioButton>(1122)->isChecked());
    EXPECT_FALSE(t.As<QRadioButton>(1121)->isChecked()) << "one of the group";
    t.PressOk();
    EXPECT_EQ(t.rig.s.settings.TempUnits, 'F');
    t.rig.trace.lines.clear();
    t.rig.RunTo(3400);  // the next rotation of the icon, two seconds at most away
    EXPECT_GE(t.rig.trace.Count("icon redraw 118"), 1) << "47.5 degrees C is 117.5 F";
    EXPECT_EQ(t.rig.trace.Count("icon redraw"), t.rig.trace.Count("icon redraw 118"))
        << "the CPU alone";
    t.rig.RunTo(5200);
    const QString tip = t.rig.frontEnd.Tray().ToolTip();
    EXPECT_NE(tip.indexOf(u"CPU:117.5\u00B0F"), -1) << tip.toStdString();
}

}  // namespace
}  // namespace kelvora
