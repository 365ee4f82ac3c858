/*
 * Supplies the start-up tray record and judges from window sizes alone, not positions, whether a
 * full-screen window is in front.
 */
#include "ui/tray_shell.h"

namespace kelvora {

TrayRecord StartUpTrayRecord() {
    TrayRecord record;
    record.toolTip = "Kelvora";
    return record;
}

bool FullScreenWindowInFront(DesktopProbe& desktop) {
    PixelSize front, work;
    if (!desktop.FrontWindowAndWorkArea(front, work))
        return false;
    return front.width >= work.width && front.height >= work.height;
}

}  // namespace kelvora
