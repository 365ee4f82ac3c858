#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <string>

#include "app/hidden_window.h"
#include "app/init_instance.h"
#include "app/qt/window_link.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/message_loop.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "support/memory_registry.h"
#include "support/monitor_rig.h"
#include "support/sim_system.h"
#include "support/temp_dir.h"
#include "support/work_dir.h"
#include "system.h"
#include "ui/qt/main_window_view.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_notifier.h"

namespace kelvora::test {

// A board file of tests/boards.
inline std::string BoardFile(const std::string& relative) {
    return ReadText(std::string(KELVORA_TEST_DIR) + "/boards/" + relative);
}

// The program on a simulated board under the virtual clock with the desktop front
// end drawing offscreen, started by the real start-up sequence in a working
// directory of its own. What the views post is taken once the Qt loop gets to it,
// as in the program; Settle lets it.
struct QtRig {
    explicit QtRig(const std::string& board = "demo")
        : m(SimSystem::Load(board), LocalTime{2001, 1, 1, 0, 0, 0}, false),
          s((m.seams.registry = &registry, m.platform(&trace))),
          frontEnd(s, TrayView::Presence::Offscreen),
          window(s, loop, frontEnd),
          driver(loop, window, *m.machine, m.clock, m.power, &trace),
          link(window, [this] {
              QMetaObject::invokeMethod(
                  &whileRigLives, [this] { window.DispatchPosted(); }, Qt::QueuedConnection);
          }) {
        s.platform.logs = &logOpener;
        s.platform.notifier = &notifier;
        frontEnd.Connect(link);
    }
    void Start() { InitInstance(s, window, loop, frontEnd); }

    // Lets the Qt loop take what is waiting: posted messages, windows to delete.
    static void Settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // Runs the program on to `ms` of the virtual clock.
    void RunTo(int64_t ms) { driver.RunUntil(ms); }

    void LeftClickTray() {
        frontEnd.Tray().Click(QSystemTrayIcon::Trigger);
        Settle();
    }
    MainWindowView* Window() { return frontEnd.MainWindowShown(); }
    QWidget* Control(int id) {
        MainWindowView* w = Window();
        return w != nullptr ? w->Controls().WidgetOf(id) : nullptr;
    }
    const ControlState& State(int id) {
        static const ControlState none;
        const ControlState* c = frontEnd.MainWindowModel().Controls().Find(id);
        return c != nullptr ? *c : none;
    }

    ScopedWorkDir dir;
    sim::SimulatedMachine m;
    RecordingTrace trace;
    MemoryRegistry registry;
    linux_platform::OwnedLogOpener logOpener;
    QtNotifier notifier;
    System s;
    QtFrontEnd frontEnd;
    MessageLoop loop;
    HiddenWindow window;
    sim::VirtualDriver driver;
    WindowLink link;
    // The context of what the views post: the last member, it goes first, so that
    // nothing posted reaches a rig that is gone.
    QObject whileRigLives;
};

// The mouse's left button pressed and released at the middle of `widget`.
inline void MouseClick(QWidget& widget) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// A key pressed and released on the widget that has the keyboard focus in `window`.
inline void PressKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
    QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace kelvora::test
