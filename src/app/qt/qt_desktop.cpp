/*
 * Sends each desktop use to its runner; anything but Plot or Render gets the tray.
 */
#include "app/qt/qt_desktop.h"

namespace kelvora {

int RunQtDesktop(const Options& o, DesktopUse use, int, char**) {
    if (use == DesktopUse::Plot)
        return RunPlot(o);
    return use == DesktopUse::Render ? RunRender(o) : RunTray(o);
}

}  // namespace kelvora
