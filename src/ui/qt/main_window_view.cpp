#include "ui/qt/main_window_view.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "ui/qt/qt_text.h"

namespace kelvora {

namespace {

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
    : command_(std::move(command)), controls_(*this, model, [this](int id) { command_(id); }) {
    setWindowTitle(ProgramText(model.Template().caption));
    setFixedSize(controls_.ClientSize());
    TakeArrowKeys(controls_);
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

}  // namespace kelvora
