#pragma once
#include <QAbstractNativeEventFilter>
#include <QPoint>

#include "ui/tray_shell.h"

namespace kelvora {

// What an X11 desktop tells about the window in front: the window manager's active
// window (_NET_ACTIVE_WINDOW) and the work area of the screen it is on. Elsewhere (a
// Wayland desktop, offscreen), or when no window is active, it cannot tell.
//
// The server is asked again only after it has said that the answer may have changed:
// the root window's _NET_ACTIVE_WINDOW changed, or the active window was resized,
// moved or destroyed. Until then a question costs no request. The work areas are
// Qt's, which follows them itself.
class X11Desktop : public DesktopProbe, public QAbstractNativeEventFilter {
  public:
    X11Desktop() = default;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    bool FrontWindowAndWorkArea(PixelSize& frontWindow, PixelSize& workArea) override;
    // The X events that make the answer stale; every event goes on to Qt.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    bool Watch();
    void LookAgain();
    void WatchActiveWindow(unsigned window);

    bool watching_ = false;  // the root window's changes reach the filter
    bool stale_ = true;      // the server has to be asked again
    unsigned root_ = 0;
    unsigned activeWindowAtom_ = 0;
    unsigned active_ = 0;     // the active window, whose changes are watched
    bool addedMask_ = false;  // its structure events were selected here
    bool known_ = false;      // the active window and its place were read
    PixelSize front_;         // its size in X pixels
    QPoint centre_;           // its centre on the root window, in X pixels
};

}  // namespace kelvora
