#pragma once
#include <cstdint>

#include "ui/tray_icon_image.h"

namespace kelvora {

// The tray icon's program-wide state: which temperature it shows, when it moves on,
// whether it must be redrawn, the tooltip text and the picture handed to the shell.
struct TrayState {
    int32_t iconPosition = -1;
    int64_t swapCountdown = 1;  // 64 bits: any stored TempSwapInterval x 5 fits
    int32_t iconDirty = 0;
    char toolTip[64] = "Kelvora";
    TrayIconImage image;  // kept from one drawing to the next, with its colours
};

}  // namespace kelvora
