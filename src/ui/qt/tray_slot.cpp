#include "ui/qt/tray_slot.h"

#include <QApplication>
#include <QEvent>
#include <QSystemTrayIcon>
#include <QWidget>

namespace kelvora {

namespace {

// The object name of the window Qt's X11 tray icon embeds in the notification area.
constexpr char kTrayWindowName[] = "QSystemTrayIconSys";

}  // namespace

void TraySlot::Follow(QSystemTrayIcon& icon) {
    icon_ = &icon;
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(kTrayWindowName)) {
            window_ = w;
            w->installEventFilter(this);
            break;
        }
    }
}

QSize TraySlot::Size() const {
    if (window_ != nullptr)
        return window_->size();
    return icon_ != nullptr ? icon_->geometry().size() : QSize();
}

bool TraySlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize && resized_)
        resized_();
    return false;
}

}  // namespace kelvora
