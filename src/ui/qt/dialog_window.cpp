#include "ui/qt/dialog_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

#include "ui/qt/dialog_view.h"

namespace kelvora {

namespace {

// A caption and a close box, no minimize, maximize or help box.
constexpr Qt::WindowFlags kFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A key without modifiers (Enter may come from the keypad).
bool Plain(const QKeyEvent& key) {
    return key.modifiers() == Qt::NoModifier ||
           (key.modifiers() == Qt::KeypadModifier && key.key() == Qt::Key_Enter);
}

// An arrow key without modifiers (or from the keypad): +1 for Down and Right, -1 for
// Up and Left, else 0.
int ArrowDirection(const QKeyEvent& key) {
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier)
        return 0;
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return +1;
        default:
            return 0;
    }
}

bool TakesTabFocus(const QWidget& w) {
    return w.isEnabled() && w.isVisible() && (w.focusPolicy() & Qt::TabFocus) != 0;
}

}  // namespace

DialogWindow::DialogWindow() : QDialog(nullptr, kFrame) {
    setModal(false);
}

void DialogWindow::TakeArrowKeys(const DialogView& view) {
    for (size_t i = 0; i < view.Count(); ++i) {
        if (QWidget* w = view.WidgetAt(i); qobject_cast<QAbstractButton*>(w) != nullptr)
            w->installEventFilter(this);
    }
}

bool DialogWindow::focusNextPrevChild(bool next) {
    DialogView* view = ControlsInFront();
    std::vector<QWidget*> stops = view != nullptr ? view->TabStops() : std::vector<QWidget*>{};
    for (QWidget* w : WindowStops()) {
        if (w != nullptr && TakesTabFocus(*w))
            stops.push_back(w);
    }
    if (stops.empty())
        return false;
    const auto at = std::find(stops.begin(), stops.end(), focusWidget());
    QWidget* target = nullptr;
    if (at == stops.end()) {
        target = next ? stops.front() : stops.back();
    } else {
        const size_t n = stops.size();
        const size_t position = static_cast<size_t>(at - stops.begin());
        target = stops[(position + (next ? 1 : n - 1)) % n];
    }
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// The arrow keys move within a tab group before a button can take them.
bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int direction = ArrowDirection(*static_cast<QKeyEvent*>(event));
        if (DialogView* view = ControlsInFront(); direction != 0 && view != nullptr) {
            view->MoveWithinGroup(direction > 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    const bool plain = Plain(*event);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            OnOk();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    // A letter without Alt is the mnemonic of a control, as Alt with it is.
    const QString text = event->text();
    DialogView* view = ControlsInFront();
    if ((plain || event->modifiers() == Qt::ShiftModifier) && text.size() == 1 &&
        text[0].isLetterOrNumber() && view != nullptr && view->ClickMnemonic(text[0])) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The close box is Cancel: the owner destroys the window.
    event->ignore();
    OnCancel();
}

void DialogWindow::reject() {
    OnCancel();
}

}  // namespace kelvora
