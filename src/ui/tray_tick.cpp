#include "ui/tray_tick.h"

#include <climits>
#include <cmath>

#include "settings/display_unit.h"
#include "system.h"
#include "ui/tray_state.h"

namespace kelvora {

namespace {

void MoveToNextSelected(const Settings& st, TrayState& t) {
    for (int step = 0; step < 4; ++step) {
        t.iconPosition = t.iconPosition >= 3 ? 0 : t.iconPosition + 1;
        if (st.TempStatusIcon[t.iconPosition] != 0)
            return;
    }
}

// v + 0.5 truncated towards zero. A value beyond the int range (a huge hand-stored
// offset) takes the nearest end of the range, and one that is not a number shows
// as 0: the icon then shows 199 or -199 or 0, never a value of the wrong sign.
int RoundedForIcon(double v) {
    const double r = v + 0.5;
    if (std::isnan(r))
        return 0;
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

}  // namespace

IconDrawing CurrentIconDrawing(const System& s, const TrayState& tray) {
    const int position = tray.iconPosition < 0 ? 0 : tray.iconPosition;
    const double v = ToDisplayUnit(s.settings, s.readings.temp[position]);
    IconDrawing d;
    d.value = RoundedForIcon(v);
    d.blinkOn = s.alarm.warningCount > 1 && s.alarm.blinkPhase && s.settings.WarningBlink != 0;
    return d;
}

bool BlinkTickIcon(const System& s, TrayState& t, IconDrawing& drawing) {
    t.swapCountdown -= 1;
    if (t.swapCountdown <= 0) {
        t.iconDirty = 1;
        t.swapCountdown = int64_t{s.settings.TempSwapInterval} * 5;
        MoveToNextSelected(s.settings, t);
    }
    const bool blinking = s.alarm.warningCount > 1 && s.settings.WarningBlink != 0;
    if (t.iconDirty == 0 && !blinking)
        return false;
    t.iconDirty = 0;
    drawing = CurrentIconDrawing(s, t);
    return true;
}

}  // namespace kelvora
