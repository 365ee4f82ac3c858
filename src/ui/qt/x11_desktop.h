#pragma once

#include "ui/tray_shell.h"

namespace kelvora {

// What an X11 desktop tells about the window in front: the window manager's active
// window (_NET_ACTIVE_WINDOW) and the work area of the screen it is on. Elsewhere (a
// Wayland desktop, offscreen), or when no window is active, it cannot tell.
class X11Desktop : public DesktopProbe {
  public:
    bool FrontWindowAndWorkArea(PixelSize& frontWindow, PixelSize& workArea) override;

  private:
    unsigned activeWindowAtom_ = 0;  // interned at the first question
};

}  // namespace kelvora
