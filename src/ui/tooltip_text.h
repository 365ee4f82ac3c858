#pragma once

namespace kelvora {

struct Readings;
struct Settings;
struct System;
struct TrayState;

// The tray tooltip: the selected temperatures joined by ", ", then "; " and the
// selected fans joined by ", "; "Kelvora" when nothing is selected. At most 63
// characters; a piece that does not fit is left out whole with its separator, and
// a later piece that fits still follows. Text in the program's 8-bit code page (the
// degree sign is the byte 0xB0).
void BuildToolTipText(const Settings& settings, const Readings& readings, char (&text)[64]);

// Rebuilds the tooltip of the tray record from the current readings.
void BuildToolTip(const System& s, TrayState& tray);

}  // namespace kelvora
