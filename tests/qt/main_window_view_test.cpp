// The main window on the desktop: its widgets show the model's controls where the
// dialog units put them, and the mouse and the keyboard reach the model's handlers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "platform/registry_ops.h"
#include "qt_rig.h"
#include "support/test_names.h"
#include "ui/icons.h"
#include "ui/main_window_template.h"
#include "ui/qt/icon_images.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/sheet_window.h"

namespace kelvora {
namespace {

QString TextOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return {};
}

bool SameImage(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

uint32_t RegistryDword(test::MemoryRegistry& r, const char* name) {
    const auto found = r.values.find(name);
    if (found == r.values.end() || found->second.data.size() != 4)
        return 0xFFFFFFFF;
    const std::vector<uint8_t>& d = found->second.data;
    return d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24;
}

// On an LM78 the window shows every control of the model: the alternative voltage
// channel and Vbat, which the chip lacks, disabled; the rest as the model has it.
TEST(MainWindowView, ShowsEveryControlOfTheModelWithItsTextStateAndPicture) {
    test::QtRig rig(test::BoardFile("chips/lm78-isa.json"));
    rig.Start();
    rig.LeftClickTray();
    MainWindowView* window = rig.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Kelvora");
    EXPECT_TRUE(window->isVisible());
    const Dialog& model = rig.frontEnd.MainWindowModel().Controls();
    ASSERT_EQ(window->Controls().Count(), model.Count());
    for (size_t i = 0; i < model.Count(); ++i) {
        const ControlTemplate& t = model.TemplateAt(i);
        const ControlState& c = model.StateAt(i);
        QWidget* w = window->Controls().WidgetAt(i);
        SCOPED_TRACE("control " + std::to_string(t.id) + " at " + std::to_string(i));
        EXPECT_EQ(w->isEnabled(), c.enabled);
        if (t.kind == ControlKind::Lamp) {
            const auto* lamp = qobject_cast<QLabel*>(w);
            ASSERT_NE(lamp, nullptr);
            EXPECT_TRUE(SameImage(lamp->pixmap().toImage(), RgbaIconImage(*LampIcon(c.icon))));
        } else if (t.kind != ControlKind::Line) {
            EXPECT_EQ(TextOf(w), ProgramText(c.text.c_str()));
        }
        if (t.kind == ControlKind::Check) {
            EXPECT_EQ(qobject_cast<QCheckBox*>(w)->isChecked(), c.checked);
        }
    }
    // What the LM78 lacks, and what stays.
    for (const int id : {1012, 1021, 1018, 1027})
        EXPECT_FALSE(rig.Control(id)->isEnabled()) << id;
    for (const int id : {1010, 1016, 1017, 1042, 1050, 1085})
        EXPECT_TRUE(rig.Control(id)->isEnabled()) << id;
    EXPECT_EQ(TextOf(rig.Control(1010)), "Vccp1");
    EXPECT_EQ(TextOf(rig.Control(1028)), "&Motherboard");
    EXPECT_EQ(TextOf(rig.Control(1099)),
              QString::fromUtf8("Temperature/\u00B0") + QChar(rig.s.settings.TempUnits));
    EXPECT_EQ(TextOf(rig.Control(1085)), "P&roperties");
    char volts[32];
    std::snprintf(volts, sizeof volts, "%.2f", rig.s.readings.volt[3]);
    EXPECT_EQ(TextOf(rig.Control(1022)), volts);
    EXPECT_EQ(qobject_cast<QLabel*>(rig.Control(1022))->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// Each control where its dialog units put it: a quarter of the font's average
// character width across, an eighth of its height down; the lamp at its icon's size.
TEST(MainWindowView, PlacesTheControlsByTheFontsDialogUnits) {
    test::QtRig rig;
    rig.Start();
    rig.LeftClickTray();
    MainWindowView* window = rig.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->font().pointSize(), 8);
    const QFontMetrics metrics(window->font());
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const DialogBaseUnits base{(alphabet / 26 + 1) / 2, metrics.height()};
    EXPECT_EQ(window->size(),
              QSize(HorizontalUnitsToPixels(207, base), VerticalUnitsToPixels(159, base)));
    for (const int id : {1010, 1019, 1028, 1041, 1085, 1099}) {
        const PixelRect r = DialogRectToPixels(
            rig.frontEnd.MainWindowModel().Controls().FindTemplate(id)->rect, base);
        EXPECT_EQ(rig.Control(id)->geometry(), QRect(r.x, r.y, r.width, r.height)) << id;
    }
    const PixelRect lamp = DialogRectToPixels({185, 125, 20, 20}, base);
    EXPECT_EQ(rig.Control(1057)->geometry(), QRect(lamp.x, lamp.y, 16, 16));
}

// The window opens centred on the mouse pointer, and inside the screen's work area
// where the pointer is near its edge.
TEST(MainWindowView, OpensCentredOnThePointerInsideTheWorkArea) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QPoint pointer;
        bool centred;
    } cases[] = {{work.center(), true}, {work.bottomRight(), false}, {work.topLeft(), false}};
    for (const auto& c : cases) {
        test::QtRig rig;
        rig.Start();
        QCursor::setPos(c.pointer);
        ASSERT_EQ(QCursor::pos(), c.pointer);
        rig.LeftClickTray();
        ASSERT_NE(rig.Window(), nullptr);
        const QRect frame = rig.Window()->frameGeometry();
        if (c.centred) {
            EXPECT_LE(std::abs(frame.center().x() - c.pointer.x()), 1);
            EXPECT_LE(std::abs(frame.center().y() - c.pointer.y()), 1);
        }
        EXPECT_TRUE(work.contains(frame)) << frame.x() << "," << frame.y();
    }
}

// A click on a check box inverts the channel's setting (not the box's own state)
// and evaluates the alarms at once; the box and the lamp show the model's answer.
TEST(MainWindowView, AMouseClickOnACheckBoxReachesTheModelAndReEvaluates) {
    test::QtRig rig;
    rig.Start();
    rig.LeftClickTray();
    ASSERT_NE(rig.Window(), nullptr);
    ASSERT_EQ(rig.s.settings.CheckVolt[0], 1);
    ASSERT_EQ(rig.State(kLampVoltFirst).icon, kLampGreen);
    const int evaluations = rig.trace.Count("cycle evaluation");
    test::MouseClick(*rig.Control(1010));
    EXPECT_EQ(rig.s.settings.CheckVolt[0], 0);
    EXPECT_EQ(rig.trace.Count("cycle evaluation"), evaluations + 1);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(rig.Control(1010))->isChecked());
    EXPECT_TRUE(SameImage(qobject_cast<QLabel*>(rig.Control(kLampVoltFirst))->pixmap().toImage(),
                          RgbaIconImage(*LampIcon(kLampGrey))));
    test::MouseClick(*rig.Control(1010));
    EXPECT_EQ(rig.s.settings.CheckVolt[0], 1);
    EXPECT_EQ(rig.trace.Count("cycle evaluation"), evaluations + 2);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(rig.Control(1010))->isChecked());
    // A disabled box takes no click: Aux2 has no source on the demo board.
    ASSERT_FALSE(rig.Control(1031)->isEnabled());
    test::MouseClick(*rig.Control(1031));
    EXPECT_EQ(rig.trace.Count("cycle evaluation"), evaluations + 2);
}

struct CloseCase {
    const char* name;
    std::function<void(test::QtRig&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowClose : public ::testing::TestWithParam<CloseCase> {};

// OK (Enter), Cancel (Escape, the close box) and the tray's left click all write the
// channel selection and close the window.
TEST_P(MainWindowClose, WritesTheCheckSettingsAndClosesTheWindow) {
    test::QtRig rig;
    rig.Start();
    rig.LeftClickTray();
    ASSERT_NE(rig.Window(), nullptr);
    test::MouseClick(*rig.Control(1028));  // the motherboard temperature off
    test::MouseClick(*rig.Control(1038));  // the third fan on
    rig.registry.values.clear();
    GetParam().close(rig);
    test::QtRig::Settle();
    EXPECT_EQ(rig.Window(), nullptr);
    EXPECT_FALSE(rig.frontEnd.MainWindowOpen());
    EXPECT_EQ(RegistryDword(rig.registry, "CheckTemp0"), 0u);
    EXPECT_EQ(RegistryDword(rig.registry, "CheckFan2"), 1u);
    EXPECT_EQ(RegistryDword(rig.registry, "CheckVolt0"), 1u);
    EXPECT_EQ(rig.registry.values.size(), 16u) << "nine voltages, four temperatures, three fans";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MainWindowClose,
    ::testing::Values(
        CloseCase{"Enter", [](test::QtRig& r) { test::PressKey(*r.Window(), Qt::Key_Return); }},
        CloseCase{"Escape", [](test::QtRig& r) { test::PressKey(*r.Window(), Qt::Key_Escape); }},
        CloseCase{"CloseBox", [](test::QtRig& r) { r.Window()->close(); }},
        CloseCase{"TrayClick", [](test::QtRig& r) { r.LeftClickTray(); }}),
    test::CaseName());

// The main window and the property sheet share their frame: a caption and a close
// box, no minimize, maximize or help box, modeless and owned by no window.
TEST(MainWindowView, HasTheSheetsFrame) {
    test::QtRig rig;
    rig.Start();
    rig.LeftClickTray();
    rig.link.PostCommand(kCommandProperties);
    test::QtRig::Settle();
    ASSERT_NE(rig.Window(), nullptr);
    ASSERT_NE(rig.frontEnd.SheetShown(), nullptr);
    const QWidget* windows[] = {rig.Window(), rig.frontEnd.SheetShown()};
    for (const QWidget* w : windows) {
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->parentWidget(), nullptr);
    }
    EXPECT_EQ(windows[0]->windowFlags(), windows[1]->windowFlags());
}

int FocusedId(test::QtRig& rig) {
    const QWidget* focused = rig.Window()->focusWidget();
    const Dialog& model = rig.frontEnd.MainWindowModel().Controls();
    for (size_t i = 0; i < model.Count(); ++i) {
        if (rig.Window()->Controls().WidgetAt(i) == focused)
            return model.TemplateAt(i).id;
    }
    return 0;
}

// As in a dialog: Tab goes from group to group (and to the button), the arrow keys
// within a group, Space toggles the focused box, a letter is its control's mnemonic.
TEST(MainWindowView, TheKeyboardWorksAsInADialog) {
    test::QtRig rig;
    rig.Start();
    rig.LeftClickTray();
    MainWindowView& w = *rig.Window();
    EXPECT_EQ(FocusedId(rig), 1010);
    const int tabs[] = {1028, 1036, 1085, 1010};
    for (const int id : tabs) {
        test::PressKey(w, Qt::Key_Tab);
        EXPECT_EQ(FocusedId(rig), id);
    }
    test::PressKey(w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(rig), 1085);
    test::PressKey(w, Qt::Key_Tab);
    test::PressKey(w, Qt::Key_Down);
    EXPECT_EQ(FocusedId(rig), 1011);
    test::PressKey(w, Qt::Key_Up);
    test::PressKey(w, Qt::Key_Up);
    EXPECT_EQ(FocusedId(rig), 1018) << "the arrows wrap within the group";
    const int32_t vbat = rig.s.settings.CheckVolt[8];
    test::PressKey(w, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_NE(rig.s.settings.CheckVolt[8], vbat);
    // Tab enters a group at its first control.
    test::PressKey(w, Qt::Key_Tab);
    test::PressKey(w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(rig), 1010);
    const int32_t motherboard = rig.s.settings.CheckTemp[0];
    test::PressKey(w, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    EXPECT_NE(rig.s.settings.CheckTemp[0], motherboard);
    EXPECT_EQ(FocusedId(rig), 1028);
    // Enter on the focused button presses it: the property sheet opens, the window stays.
    test::PressKey(w, Qt::Key_Tab);
    test::PressKey(w, Qt::Key_Tab);
    ASSERT_EQ(FocusedId(rig), 1085);
    test::PressKey(w, Qt::Key_Return);
    test::QtRig::Settle();
    EXPECT_TRUE(rig.window.PropertySheetOpen());
    EXPECT_NE(rig.Window(), nullptr);
}

}  // namespace
}  // namespace kelvora
