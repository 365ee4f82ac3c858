/*
 * Plays a list of scripted user actions against the running front end, one per turn of the Qt
 * loop. Play stores the list and schedules Next, which moves the clock to the step's time, has
 * Carry perform it and schedules itself again. After the last step the clock runs on to the end
 * time. Finish reports the result once: 0 when everything was carried out, 2 as soon as a step or
 * the clock fails, with the reason on stderr.
 */
#include "ui/qt/step_player.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "ui/qt/hidden_window_link.h"
#include "ui/qt/main_window_view.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_notifier.h"
#include "ui/tray_menu.h"

namespace kelvora {

namespace {

struct KeyCode {
    StepKey key;
    int qtKey;
    const char* text;
};

constexpr KeyCode kKeyCodes[] = {{StepKey::Enter, Qt::Key_Return, "\r"},
                                 {StepKey::Escape, Qt::Key_Escape, "\x1b"},
                                 {StepKey::Space, Qt::Key_Space, " "},
                                 {StepKey::Tab, Qt::Key_Tab, "\t"}};

const KeyCode& CodeOf(StepKey key) {
    for (const KeyCode& k : kKeyCodes) {
        if (k.key == key)
            return k;
    }
    // A key missing from the table is sent as Enter, the first entry.
    return kKeyCodes[0];
}

// The window the keyboard speaks to: an open menu, else the open message box, else
// the active window; where the desktop has not yet activated the window that came to
// the front last (drawing offscreen), that one.
QWidget* KeyboardWindow(QtFrontEnd& frontEnd) {
    // The order matters: a menu can be open over a message box, and a box over the main window,
    // and the topmost takes the keys.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* box = QApplication::activeModalWidget())
        return box;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return frontEnd.FrontWindow();
}

std::string ControlName(int id) {
    return "control " + std::to_string(id);
}

std::string Seconds(int64_t ms) {
    char text[32];
    // %g drops trailing zeros: 1500 ms gives "1.5 s" and 2000 ms gives "2 s".
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(ms) / 1000.0);
    return text;
}

}  // namespace

StepPlayer::StepPlayer(QtFrontEnd& frontEnd, HiddenWindowLink& link, QtNotifier& boxes,
                       StepClock& clock, std::function<bool()> programEnded)
    : frontEnd_(frontEnd),
      link_(link),
      boxes_(boxes),
      clock_(clock),
      programEnded_(std::move(programEnded)) {}

void StepPlayer::Play(std::vector<ActionStep> steps, int64_t endMs,
                      std::function<void(int)> finished) {
    steps_ = std::move(steps);
    next_ = 0;
    endMs_ = endMs;
    finished_ = std::move(finished);
    done_ = false;
    Schedule();
}

// The next step waits until the Qt loop has finished the event in hand and what it
// posted: the messages the step before it posted are taken first.
void StepPlayer::Schedule() {
    // The timer also fires inside the nested loop of an open message box, which lets a later step
    // answer that box. The callback holds a bare `this`, so the player must outlive a pending
    // shot.
    QTimer::singleShot(0, QApplication::instance(), [this] { Next(); });
}

void StepPlayer::Finish(int code) {
    if (done_)
        return;
    // Set before the callback runs, so that a second Finish or a Next still pending does nothing.
    done_ = true;
    if (finished_)
        finished_(code);
}

void StepPlayer::Next() {
    if (done_)
        return;
    std::string why;
    if (next_ == steps_.size()) {
        // Checked before the clock moves on, since no step is left that could close the box.
        if (boxes_.OpenBoxes() > 0) {
            std::fprintf(
                stderr,
                "kelvora: a message box is open after the last step and no step answers it\n");
            Finish(2);
            return;
        }
        // A program that has already ended, or a clock already at the end time, needs no further
        // run and counts as success.
        if (!programEnded_() && clock_.NowMs() < endMs_ && !clock_.RunTo(endMs_, why)) {
            std::fprintf(stderr, "kelvora: the run cannot go on to its end: %s\n", why.c_str());
            Finish(2);
            return;
        }
        Finish(0);
        return;
    }
    // The index moves on before the step is carried out, so a Next that runs meanwhile takes the
    // following step and not this one again.
    const ActionStep& step = steps_[next_++];
    // With an end of 3000 ms, a step at 5000 ms fails here with "at 5 s it lies after the end of
    // the run (3 s)". A step with no time, or one already past, is carried out at the present
    // time.
    if (step.atMs && *step.atMs > endMs_) {
        why = "at " + Seconds(*step.atMs) + " it lies after the end of the run (" +
              Seconds(endMs_) + ")";
    } else if (step.atMs && *step.atMs > clock_.NowMs() && !programEnded_()) {
        clock_.RunTo(*step.atMs, why);
    }
    // Asked after the clock has moved, because the program may end on the way. Ending before a
    // remaining step is a failure, unlike ending after the last one.
    if (why.empty() && programEnded_())
        why = "the program has ended";
    // A reason given by Carry is kept; the general one fills in only when it returned false
    // without any.
    if (why.empty() && !Carry(step, why) && why.empty())
        why = "it cannot be carried out";
    if (!why.empty()) {
        std::fprintf(stderr, "kelvora: %s: %s\n", StepName(step).c_str(), why.c_str());
        Finish(2);
        return;
    }
    Schedule();
}

bool StepPlayer::Carry(const ActionStep& step, std::string& why) {
    switch (step.kind) {
        case StepKind::TrayLeftClick:
        case StepKind::TrayRightClick:
            return ClickTray(step, why);
        case StepKind::Command:
            return PostCommand(step, why);
        case StepKind::Click:
            return ClickControl(step, why);
        case StepKind::Key:
            return PressKey(step, why);
        case StepKind::Answer:
            return Answer(step, why);
    }
    return false;
}

bool StepPlayer::ClickTray(const ActionStep& step, std::string& why) {
    if (!frontEnd_.Tray().Shown()) {
        why = "the tray icon is not shown";
        return false;
    }
    if (step.kind == StepKind::TrayLeftClick) {
        frontEnd_.Tray().Click(QSystemTrayIcon::Trigger);
        return true;
    }
    // The right click comes first in both cases: with an id the step then chooses that command
    // from the menu, without one it dismisses the menu.
    frontEnd_.Tray().Click(QSystemTrayIcon::Context);
    if (!step.hasId) {
        frontEnd_.Menu().Dismiss();  // a click elsewhere: no command
        return true;
    }
    return frontEnd_.Menu().Choose(step.id, why);
}

bool StepPlayer::PostCommand(const ActionStep& step, std::string& why) {
    // The command goes straight to the hidden window without a menu being opened, so the id is
    // checked here against the menu's own commands.
    if (FindMenuCommand(TrayMenu(), step.id) == nullptr) {
        why = "the tray menu has no command " + std::to_string(step.id);
        return false;
    }
    link_.PostCommand(step.id);
    return true;
}

bool StepPlayer::ClickControl(const ActionStep& step, std::string& why) {
    MainWindowView* window = frontEnd_.MainWindowShown();
    if (window == nullptr) {
        why = "the main window is not open";
        return false;
    }
    QWidget* widget = window->Controls().WidgetOf(step.id);
    // The cast gives null both for a missing widget and for one of another kind, so the widget
    // itself is tested first to tell the two reasons apart.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (widget == nullptr) {
        why = "the main window has no " + ControlName(step.id);
    } else if (button == nullptr) {
        // Qt's click() does nothing on a disabled button, so without this test the step would pass
        // with no effect.
        why = ControlName(step.id) + " is no check box or button";
    } else if (!button->isEnabled()) {
        why = ControlName(step.id) + " is disabled";
    } else {
        button->click();
        return true;
    }
    return false;
}

bool StepPlayer::PressKey(const ActionStep& step, std::string& why) {
    QWidget* window = KeyboardWindow(frontEnd_);
    if (window == nullptr) {
        why = "no window is active";
        return false;
    }
    // The focused widget gets the key first, and one it ignores passes on to its parents, which is
    // how Enter or Escape can reach the window.
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    const KeyCode& code = CodeOf(step.key);
    const QString text = QString::fromLatin1(code.text);
    QKeyEvent press(QEvent::KeyPress, code.qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    // A Qt button acts on Space only at the release, so both halves are needed. The front end
    // deletes its windows through deleteLater, so one closed by the press still exists here.
    QKeyEvent release(QEvent::KeyRelease, code.qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    return true;
}

bool StepPlayer::Answer(const ActionStep& step, std::string& why) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        why = "no message box is open";
        return false;
    }
    // QtNotifier gives a box Cancel only for OkCancel, so a Cancel answer to a plain OK box finds
    // no button and fails.
    QAbstractButton* button = box->button(step.answerOk ? QMessageBox::Ok : QMessageBox::Cancel);
    if (button == nullptr) {
        why =
            std::string("the message box has no ") + (step.answerOk ? "OK" : "Cancel") + " button";
        return false;
    }
    button->click();
    return true;
}

}  // namespace kelvora
