/*
 * Sends Render to the offscreen run, any other use to the tray.
 */
#include "app/qt/qt_desktop.h"

namespace kelvora {

int RunQtDesktop(const Options& o, DesktopUse use, int, char**) {
    return use == DesktopUse::Render ? RunRender(o) : RunTray(o);
}

}  // namespace kelvora
