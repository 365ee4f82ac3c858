#include "ui/qt/main_window_view.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "ui/qt/qt_text.h"

namespace kelvora {

namespace {

// A caption and a close box, no minimize, maximize or help box.
constexpr Qt::WindowFlags kFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Where a window of `size` (its frame included) goes centred on `cursor`, moved
// inside the work area of the screen the cursor is on.
QPoint CentredOn(QPoint cursor, QSize size) {
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(cursor);
    if (const QScreen* screen = QGuiApplication::screenAt(cursor)) {
        const QRect work = screen->availableGeometry();
        frame.moveLeft(
            std::max(work.left(), std::min(frame.left(), work.right() - frame.width() + 1)));
        frame.moveTop(
            std::max(work.top(), std::min(frame.top(), work.bottom() - frame.height() + 1)));
    }
    return frame.topLeft();
}

}  // namespace

MainWindowView::MainWindowView(const Dialog& model, CommandHandler command)
    : QDialog(nullptr, kFrame),
      command_(std::move(command)),
      controls_(*this, model, [this](int id) { command_(id); }) {
    setWindowTitle(ProgramText(model.Template().caption));
    setFixedSize(controls_.ClientSize());
    setModal(false);
    for (size_t i = 0; i < controls_.Count(); ++i)
        controls_.WidgetAt(i)->installEventFilter(this);
    controls_.FocusFirst();
}

void MainWindowView::ShowAtCursor() {
    const QPoint cursor = QCursor::pos();
    move(CentredOn(cursor, frameGeometry().size()));
    show();
    // Shown, the window has its frame: the whole of it is centred.
    const QPoint placed = CentredOn(cursor, frameGeometry().size());
    if (placed != frameGeometry().topLeft())
        move(placed);
    raise();
    activateWindow();
}

bool MainWindowView::focusNextPrevChild(bool next) {
    return controls_.MoveToGroup(next);
}

// The arrow keys move within a tab group before a control can take them.
bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
                case Qt::Key_Up:
                case Qt::Key_Left:
                    controls_.MoveWithinGroup(false);
                    return true;
                case Qt::Key_Down:
                case Qt::Key_Right:
                    controls_.MoveWithinGroup(true);
                    return true;
                default:
                    break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MainWindowView::keyPressEvent(QKeyEvent* event) {
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (QPushButton* button = controls_.FocusedButton())
            button->click();
        else
            command_(kCommandOk);
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        command_(kCommandCancel);
        return;
    }
    // A letter without Alt is the mnemonic of a control, as Alt with it is.
    const QString text = event->text();
    if ((plain || event->modifiers() == Qt::ShiftModifier) && text.size() == 1 &&
        text[0].isLetterOrNumber() && controls_.ClickMnemonic(text[0])) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    // The close box is Cancel: the owner closes the window after saving the selection.
    event->ignore();
    command_(kCommandCancel);
}

void MainWindowView::reject() {
    command_(kCommandCancel);
}

}  // namespace kelvora
