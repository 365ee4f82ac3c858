#include "ui/tray_tick.h"

#include "monitor/display_unit.h"
#include "system.h"

namespace kelvora {

namespace {

void MoveToNextSelected(System& s) {
    TrayState& t = s.tray;
    for (int step = 0; step < 4; ++step) {
        t.iconPosition = t.iconPosition >= 3 ? 0 : t.iconPosition + 1;
        if (s.settings.TempStatusIcon[t.iconPosition] != 0)
            return;
    }
}

}  // namespace

IconDrawing CurrentIconDrawing(const System& s) {
    const int position = s.tray.iconPosition < 0 ? 0 : s.tray.iconPosition;
    const double v = ToDisplayUnit(s.settings, s.readings.temp[position]);
    IconDrawing d;
    d.value = static_cast<int>(v + 0.5);
    d.blinkOn = s.alarm.warningCount > 1 && s.alarm.blinkPhase == 1 && s.settings.WarningBlink != 0;
    return d;
}

bool BlinkTickIcon(System& s, IconDrawing& drawing) {
    TrayState& t = s.tray;
    t.swapCountdown -= 1;
    if (t.swapCountdown <= 0) {
        t.iconDirty = 1;
        t.swapCountdown = int64_t{s.settings.TempSwapInterval} * 5;
        MoveToNextSelected(s);
    }
    const bool blinking = s.alarm.warningCount > 1 && s.settings.WarningBlink != 0;
    if (t.iconDirty == 0 && !blinking)
        return false;
    t.iconDirty = 0;
    drawing = CurrentIconDrawing(s);
    return true;
}

}  // namespace kelvora
