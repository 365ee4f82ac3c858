#include "ui/qt/up_down_control.h"

#include <QResizeEvent>
#include <QToolButton>

namespace kelvora {

UpDownControl::UpDownControl(QWidget& parent)
    : QWidget(&parent), up_(MakeArrow(Qt::UpArrow, +1)), down_(MakeArrow(Qt::DownArrow, -1)) {}

QToolButton* UpDownControl::MakeArrow(Qt::ArrowType arrow, int step) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);  // the number field keeps the keyboard
    QObject::connect(button, &QToolButton::clicked, this, [this, step] {
        if (stepped_)
            stepped_(step);
    });
    return button;
}

// The upper half is the up arrow, the lower half the down arrow.
void UpDownControl::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    const int upper = size.height() / 2;
    up_->setGeometry(0, 0, size.width(), upper);
    down_->setGeometry(0, upper, size.width(), size.height() - upper);
    QWidget::resizeEvent(event);
}

}  // namespace kelvora
