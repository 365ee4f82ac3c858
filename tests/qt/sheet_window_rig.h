/*
 * Drives the property sheet in-process for the window tests. A test builds the rig, may change
 * registry values, and then calls Open, which starts the program and posts the tray menu's
 * command; the helpers that touch widgets need the sheet open. Input goes through the real
 * widgets, while State reads the sheet's model and Dword and String read the registry, so a test
 * can compare what is shown, held and stored.
 */
#pragma once
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "qt_rig.h"
#include "ui/qt/sheet_window.h"
#include "ui/qt/up_down_control.h"

namespace kelvora::test {

// Page positions of the sheet.
inline constexpr int kVoltage = 0, kTemperature = 1, kFan = 2, kTasks = 3, kAdjustment = 4,
                     kDisplay = 5;

// The property sheet windows on screen.
inline std::vector<SheetWindow*> SheetWindows() {
    std::vector<SheetWindow*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A sheet that is hidden but not yet destroyed is left out.
        if (auto* sheet = dynamic_cast<SheetWindow*>(w); sheet != nullptr && sheet->isVisible())
            windows.push_back(sheet);
    }
    return windows;
}

// The program on the demo board, in degrees Celsius, with the sheet opened from the
// tray menu.
struct SheetRig {
    explicit SheetRig(const std::string& board = "demo") : rig(board) {
        // Set before the program starts, so a test can still replace it, or add values, between
        // construction and Open.
        rig.registry.values["TempUnits"] = {kRegBinary, {'C'}};
    }
    void Open() {
        rig.Start();
        // The command is posted, not run at once; Settle lets the sheet appear before the test
        // goes on.
        rig.link.PostCommand(kCommandProperties);
        QtRig::Settle();
    }
    SheetWindow* Window() { return rig.frontEnd.SheetShown(); }
    void Show(int position) {
        Window()->findChild<QTabWidget*>()->tabBar()->setCurrentIndex(position);
        QtRig::Settle();
    }
    // Looks on the page in front, so call Show first for a control of another page.
    QWidget* Control(int id) { return Window()->ShownView()->WidgetOf(id); }
    template <typename Widget>
    Widget* As(int id) {
        // Null when the control is of another kind.
        return dynamic_cast<Widget*>(Control(id));
    }
    QString Shown(int id) {
        if (auto* label = As<QLabel>(id))
            return label->text();
        if (auto* edit = As<QLineEdit>(id))
            return edit->text();
        return {};
    }
    const ControlState& State(int position, int id) {
        static const ControlState none;
        const ControlState* c = rig.window.Sheet().Page(position).Controls().Find(id);
        return c != nullptr ? *c : none;
    }
    void ClickArrow(int spinner, int clicks) {
        auto* arrows = As<UpDownControl>(spinner);
        ASSERT_NE(arrows, nullptr) << spinner;
        // The sign is the direction: -5 is five clicks on the down arrow.
        for (int i = 0; i < std::abs(clicks); ++i)
            MouseClick(clicks > 0 ? *arrows->UpArrow() : *arrows->DownArrow());
    }
    // Each character a key press in the field, where its cursor is.
    void TypeInto(int id, const QString& text) {
        QLineEdit* edit = As<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        for (const QChar ch : text)
            PressKey(*Window(), 0, Qt::NoModifier, QString(ch));
    }
    void ClearField(int id) {
        QLineEdit* edit = As<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->selectAll();
        PressKey(*Window(), Qt::Key_Backspace);
    }
    void PressOk() {
        Window()->OkButton()->click();
        QtRig::Settle();
    }
    int32_t Dword(const std::string& name) {
        const auto found = rig.registry.values.find(name);
        // INT32_MIN marks a value that is missing or not four bytes long.
        if (found == rig.registry.values.end() || found->second.data.size() != 4)
            return INT32_MIN;
        const std::vector<uint8_t>& d = found->second.data;
        // Lowest byte first: {12, 0, 0, 0} is 12.
        return static_cast<int32_t>(d[0] | d[1] << 8 | d[2] << 16 |
                                    static_cast<uint32_t>(d[3]) << 24);
    }
    std::string String(const std::string& name) {
        const auto found = rig.registry.values.find(name);
        if (found == rig.registry.values.end() || found->second.data.empty())
            return "(none)";
        const std::vector<uint8_t>& d = found->second.data;
        // Drops the closing zero byte, so a stored empty name gives "" and a missing one "(none)".
        return std::string(d.begin(), d.end() - 1);
    }

    QtRig rig;
};

}  // namespace kelvora::test
