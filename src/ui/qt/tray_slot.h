#pragma once
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>

class QSystemTrayIcon;
class QWidget;

namespace kelvora {

// The icon's slot in an XEmbed notification area: Qt's window for the icon, which
// the notification area sizes. Its size is known from the resize events the window
// gets, so reading it asks the X server nothing (the icon's geometry() asks it where
// the window is on screen at every call). A notification area that speaks D-Bus
// has no such window: there the icon's own geometry stands for the slot.
class TraySlot : public QObject {
  public:
    explicit TraySlot(std::function<void()> resized) : resized_(std::move(resized)) {}

    // Finds the window of a tray icon just shown (a new one at each showing).
    void Follow(QSystemTrayIcon& icon);
    // The slot's size in the desktop's scaled pixels.
    QSize Size() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> resized_;
    QSystemTrayIcon* icon_ = nullptr;
    QPointer<QWidget> window_;
};

}  // namespace kelvora
