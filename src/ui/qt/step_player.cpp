/*
 * Plays a list of scripted steps against the live front end, one step per turn of the Qt loop, and
 * reports 0 for a full run or 2 for a refused step or a run that cannot be completed. Play stores
 * the list and queues Next, which moves the clock to the step's time, lets Carry pick the method
 * for its kind, and queues itself again. Those methods find the real widget and click, type or
 * send keys to it. They share one convention: on refusal they return false and put the reason in
 * `why`, which Next prints to stderr with the step's name.
 */
#include "ui/qt/step_player.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

#include "ui/file_dialog.h"
#include "ui/property_sheet.h"
#include "ui/qt/hidden_window_link.h"
#include "ui/qt/main_window_view.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_notifier.h"
#include "ui/qt/sheet_window.h"
#include "ui/qt/up_down_control.h"
#include "ui/tray_menu.h"

namespace kelvora {

namespace {

struct KeyCode {
    StepKey key;
    int qtKey;
    // The characters the key event carries; the arrow keys produce none.
    const char* text;
};

constexpr KeyCode kKeyCodes[] = {
    {StepKey::Enter, Qt::Key_Return, "\r"}, {StepKey::Escape, Qt::Key_Escape, "\x1b"},
    {StepKey::Space, Qt::Key_Space, " "},   {StepKey::Tab, Qt::Key_Tab, "\t"},
    {StepKey::Up, Qt::Key_Up, ""},          {StepKey::Down, Qt::Key_Down, ""},
    {StepKey::Left, Qt::Key_Left, ""},      {StepKey::Right, Qt::Key_Right, ""}};

const KeyCode& CodeOf(StepKey key) {
    for (const KeyCode& k : kKeyCodes) {
        if (k.key == key)
            return k;
    }
    // A key without a row in the table is played as Enter, so a new StepKey needs its own row.
    return kKeyCodes[0];
}

// The window the keyboard speaks to: an open menu, else the open message box, else
// the active window; where the desktop has not yet activated the window that came to
// the front last (drawing offscreen), that one.
QWidget* KeyboardWindow(QtFrontEnd& frontEnd) {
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
    // %g drops trailing zeros and keeps six significant digits: 2000 gives "2 s", 1500 gives "1.5
    // s" and 1234567 gives "1234.57 s".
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

// Returns before any step is carried out; the first one runs from the Qt event loop. It must not
// be called while a step is being carried out, because Next still holds a reference into steps_.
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
    // alive_ is the context object of the timer: once it is destroyed, Qt drops the pending call,
    // so Next does not run on a player that is gone.
    QTimer::singleShot(0, &alive_, [this] { Next(); });
}

void StepPlayer::Finish(int code) {
    if (done_)
        return;
    // Set before the callback, so that a Finish reached from inside it does nothing and the result
    // is reported once per Play.
    done_ = true;
    if (finished_)
        finished_(code);
}

void StepPlayer::Next() {
    // A call queued before the run finished may still arrive.
    if (done_)
        return;
    std::string why;
    if (next_ == steps_.size()) {
        // Tested before the clock moves on: with no step left to answer the box, the run fails
        // here.
        if (boxes_.OpenBoxes() > 0) {
            std::fprintf(
                stderr,
                "kelvora: a message box is open after the last step and no step answers it\n");
            Finish(2);
            return;
        }
        // The remaining time is run only while the program lives and the end is still ahead. A
        // program that has ended by itself after the last step counts as a full run, with code 0.
        if (!programEnded_() && clock_.NowMs() < endMs_ && !clock_.RunTo(endMs_, why)) {
            std::fprintf(stderr, "kelvora: the run cannot go on to its end: %s\n", why.c_str());
            Finish(2);
            return;
        }
        Finish(0);
        return;
    }
    // The index moves on before the step is carried out, so the same step is not taken twice.
    const ActionStep& step = steps_[next_++];
    // With the end at 3000, a step at 5000 is refused as "at 5 s it lies after the end of the run
    // (3 s)". A step without a time, or with one already reached, is carried out at once without
    // moving the clock.
    if (step.atMs && *step.atMs > endMs_) {
        why = "at " + Seconds(*step.atMs) + " it lies after the end of the run (" +
              Seconds(endMs_) + ")";
    } else if (step.atMs && *step.atMs > clock_.NowMs() && !programEnded_()) {
        clock_.RunTo(*step.atMs, why);
    }
    // Asked again because the program may have ended while the clock ran up to the step.
    if (why.empty() && programEnded_())
        why = "the program has ended";
    // Text in `why` stops the run even when Carry returns true, so the methods it calls must leave
    // `why` empty on success. A refusal without a reason gets a general one here.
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
        case StepKind::Page:
            return ShowPage(step, why);
        case StepKind::Spin:
            return Spin(step, why);
        case StepKind::Type:
            return Type(step, why);
        case StepKind::Select:
            return Select(step, why);
        case StepKind::Browse:
            return Browse(step, why);
        case StepKind::Sheet:
            return PressSheetButton(step, why);
    }
    // Reached only for a kind that has no case above; Next then supplies the reason.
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
    // The right click comes first, and the step's choice is then made in the tray menu: a command
    // id, or no choice at all.
    frontEnd_.Tray().Click(QSystemTrayIcon::Context);
    if (!step.hasId) {
        frontEnd_.Menu().Dismiss();  // a click elsewhere: no command
        return true;
    }
    return frontEnd_.Menu().Choose(step.id, why);
}

bool StepPlayer::PostCommand(const ActionStep& step, std::string& why) {
    if (FindMenuCommand(TrayMenu(), step.id) == nullptr) {
        why = "the tray menu has no command " + std::to_string(step.id);
        return false;
    }
    // The command is posted, not run here, so success means only that the menu has it. Its effects
    // come when the message is delivered.
    link_.PostCommand(step.id);
    return true;
}

// A click goes to the window in front: the main window or the sheet's page.
bool StepPlayer::ClickControl(const ActionStep& step, std::string& why) {
    QWidget* front = frontEnd_.FrontWindow();
    // The null test matters: with no window in front and no sheet shown both pointers are null,
    // and the comparison alone would lead to dereferencing a null sheet.
    if (front != nullptr && front == frontEnd_.SheetShown())
        return ClickSheetControl(*frontEnd_.SheetShown(), step, why);
    MainWindowView* window = frontEnd_.MainWindowShown();
    if (window == nullptr) {
        why = "the main window is not open";
        return false;
    }
    return ClickMainWindow(*window, step, why);
}

bool StepPlayer::ClickMainWindow(MainWindowView& window, const ActionStep& step, std::string& why) {
    QWidget* widget = window.Controls().WidgetOf(step.id);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // qobject_cast gives null for a missing widget as well as for one of the wrong class, so the
    // missing one is sorted out first to get the right message.
    if (widget == nullptr) {
        why = "the main window has no " + ControlName(step.id);
    } else if (button == nullptr) {
        why = ControlName(step.id) + " is no check box or button";
    } else if (!button->isEnabled()) {
        // click() does nothing on a disabled button, so without this test the step would seem to
        // succeed.
        why = ControlName(step.id) + " is disabled";
    } else {
        button->click();
        return true;
    }
    return false;
}

// A push button of a page is a browse button, whose real file dialog would wait
// offscreen for ever: a browse step presses it and answers the dialog.
bool StepPlayer::ClickSheetControl(SheetWindow& window, const ActionStep& step, std::string& why) {
    DialogView* view = window.ShownView();
    const ControlTemplate* t = view != nullptr ? view->Model().FindTemplate(step.id) : nullptr;
    if (t == nullptr) {
        why = ControlName(step.id) + ": " + SheetStepText(SheetStep::NoSuchControl);
        return false;
    }
    if (t->kind == ControlKind::Button) {
        why = ControlName(step.id) + ": a browse button is pressed with a browse step";
        return false;
    }
    // Whatever is neither a button nor a radio is looked up as a check box, so for a spinner or an
    // edit field the page's own check decides what the step is told.
    const ControlKind kind =
        t->kind == ControlKind::Radio ? ControlKind::Radio : ControlKind::Check;
    auto* button = qobject_cast<QAbstractButton*>(SheetControl(step.id, kind, why));
    if (button == nullptr)
        return false;
    button->click();
    return true;
}

SheetWindow* StepPlayer::OpenSheet(std::string& why) {
    SheetWindow* window = frontEnd_.SheetShown();
    if (window == nullptr)
        why = SheetStepText(SheetStep::NotOpen);
    return window;
}

// The common gate for steps on a page's control: the sheet must be open, and the page in front
// must accept the id as the wanted kind. Callers cast the result directly, since a cast of null
// stays null and `why` already holds the reason.
QWidget* StepPlayer::SheetControl(int id, ControlKind kind, std::string& why) {
    SheetWindow* window = OpenSheet(why);
    if (window == nullptr)
        return nullptr;
    DialogView* view = window->ShownView();
    const SheetStep fault = view == nullptr
                                ? SheetStep::NoSuchControl
                                : window->Sheet().Page(window->ShownPage()).Check(id, kind);
    if (fault != SheetStep::Done) {
        why = ControlName(id) + ": " + SheetStepText(fault);
        return nullptr;
    }
    return view->WidgetOf(id);
}

// A click on the page's tab.
bool StepPlayer::ShowPage(const ActionStep& step, std::string& why) {
    SheetWindow* window = OpenSheet(why);
    if (window == nullptr)
        return false;
    // Steps count pages from 1 and the window from 0: page 1 is position 0, while 0 and anything
    // above kSheetPageCount are refused.
    if (step.count < 1 || step.count > kSheetPageCount) {
        why = SheetStepText(SheetStep::NoSuchPage);
        return false;
    }
    window->ShowPage(step.count - 1);
    return true;
}

// Each step a click on the up or the down arrow.
bool StepPlayer::Spin(const ActionStep& step, std::string& why) {
    auto* spinner = dynamic_cast<UpDownControl*>(SheetControl(step.id, ControlKind::Spinner, why));
    if (spinner == nullptr)
        return false;
    // The sign chooses the arrow and the size the number of clicks: 3 is three clicks up, -2 two
    // clicks down, and 0 clicks nothing.
    QToolButton* arrow = step.count > 0 ? spinner->UpArrow() : spinner->DownArrow();
    for (int i = std::abs(step.count); i > 0; --i)
        arrow->click();
    return true;
}

// The field's text selected and replaced, as typing over it does.
bool StepPlayer::Type(const ActionStep& step, std::string& why) {
    auto* edit = qobject_cast<QLineEdit*>(SheetControl(step.id, ControlKind::Edit, why));
    if (edit == nullptr)
        return false;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // In an empty field nothing is selected, and there is nothing to delete. Otherwise the old
    // text goes in an edit of its own, so handlers of the field's changes see it empty before the
    // new text arrives; an empty value leaves it so.
    if (edit->hasSelectedText())
        edit->del();
    edit->insert(QString::fromStdString(step.value));
    return true;
}

bool StepPlayer::Select(const ActionStep& step, std::string& why) {
    auto* list = qobject_cast<QComboBox*>(SheetControl(step.id, ControlKind::List, why));
    if (list == nullptr)
        return false;
    // Items count from 0: in a list of three, 2 is the last one accepted and 3 is refused.
    if (step.count >= list->count()) {
        why = ControlName(step.id) + ": " + SheetStepText(SheetStep::NoSuchItem);
        return false;
    }
    list->setCurrentIndex(step.count);
    return true;
}

bool StepPlayer::Browse(const ActionStep& step, std::string& why) {
    // Only checks that the page has such a button. The button itself is not clicked, since the
    // sheet's Browse takes the prepared answer in place of a real dialog.
    if (SheetControl(step.id, ControlKind::Button, why) == nullptr)
        return false;
    PresetFileDialog answer;
    // An empty value stands for a dialog that was cancelled.
    if (step.value.empty())
        answer.Cancel();
    else
        answer.Choose(step.value);
    // SheetShown() needs no null test here, because SheetControl has just found the sheet open.
    const SheetStep done = frontEnd_.SheetShown()->Browse(step.id, answer);
    if (done != SheetStep::Done) {
        why = ControlName(step.id) + ": " + SheetStepText(done);
        return false;
    }
    return true;
}

bool StepPlayer::PressSheetButton(const ActionStep& step, std::string& why) {
    // The click runs the window's OnOk or OnCancel, which closes the sheet, so `window` is not
    // used after it.
    SheetWindow* window = OpenSheet(why);
    if (window == nullptr)
        return false;
    (step.answerOk ? window->OkButton() : window->CancelButton())->click();
    return true;
}

bool StepPlayer::PressKey(const ActionStep& step, std::string& why) {
    QWidget* window = KeyboardWindow(frontEnd_);
    if (window == nullptr) {
        why = "no window is active";
        return false;
    }
    // Keys go to the child that has the focus inside the window, or to the window itself when none
    // has it.
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    const KeyCode& code = CodeOf(step.key);
    const QString text = QString::fromLatin1(code.text);
    QKeyEvent press(QEvent::KeyPress, code.qtKey, Qt::NoModifier, text);
    // sendEvent returns after the press has been handled. The release goes to the same widget even
    // if the press moved the focus, as Tab does.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code.qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    return true;
}

bool StepPlayer::Answer(const ActionStep& step, std::string& why) {
    // The cast also gives null for a modal window that is not a message box, so that too is
    // refused as no open box.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        why = "no message box is open";
        return false;
    }
    // button() gives null when the box was made without that button, for example for a Cancel step
    // on a box that has only OK.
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
