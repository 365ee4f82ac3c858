#pragma once
#include <cstdint>

namespace kelvora {

// The tray icon's program-wide state: which temperature it shows, when it moves on,
// whether it must be redrawn, and the tooltip text handed to the shell.
struct TrayState {
    int32_t iconPosition = -1;
    int64_t swapCountdown = 1;  // 64 bits: any stored TempSwapInterval x 5 fits
    int32_t iconDirty = 0;
    char toolTip[64] = "Kelvora";
};

}  // namespace kelvora
