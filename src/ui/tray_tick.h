#pragma once

namespace kelvora {

struct System;
struct TrayState;

// What a redraw of the tray icon shows.
struct IconDrawing {
    int value = 0;          // the shown temperature in the display unit, rounded
    bool negative = false;  // below zero before rounding: drawn on blue, even as 00
    bool blinkOn = false;   // drawn in the warning colours
};

// The icon half of the 200-ms tick: moves on to the next selected temperature when
// its time is up and decides whether the icon is redrawn: when marked dirty, at
// every tick of a blinking warning, and once when the icon still shows the red
// phase of a blink that is no longer on. True when it is; then `drawing` says what
// it shows.
bool BlinkTickIcon(const System& s, TrayState& tray, IconDrawing& drawing);

// The rounded value and colours the icon shows now.
IconDrawing CurrentIconDrawing(const System& s, const TrayState& tray);

}  // namespace kelvora
