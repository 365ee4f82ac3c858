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

// The magnitude rounded half up, with the value's sign: 45.5 shows 46 and -45.5
// shows -46, -1 shows -1. A value beyond the int range (a huge hand-stored offset)
// takes the nearest end of the range, and one that is not a number shows as 0: the
// icon then shows 199 or -199 or 0, never a value of the wrong sign.
int RoundedForIcon(double v) {
    if (std::isnan(v))
        return 0;
    const double magnitude = std::fabs(v) + 0.5;
    const bool negative = v < 0.0;
    if (magnitude >= static_cast<double>(INT_MAX))
        return negative ? INT_MIN : INT_MAX;
    const int rounded = static_cast<int>(magnitude);
    return negative ? -rounded : rounded;
}

}  // namespace

IconDrawing CurrentIconDrawing(const System& s, const TrayState& tray) {
    const int position = tray.iconPosition < 0 ? 0 : tray.iconPosition;
    const double v = ToDisplayUnit(s.settings, s.readings.temp[position]);
    IconDrawing d;
    d.value = RoundedForIcon(v);
    d.negative = v < 0.0;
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
    // Blinking switched off (or the warning ended) while the icon showed its red
    // phase: the next tick draws it steady instead of leaving it red.
    const bool leftRed = !blinking && BlinkOnColours(t.image);
    if (t.iconDirty == 0 && !blinking && !leftRed)
        return false;
    t.iconDirty = 0;
    drawing = CurrentIconDrawing(s, t);
    return true;
}

}  // namespace kelvora
