#pragma once
#include <cstdint>

#include "ui/tray_icon_image.h"
#include "ui/tray_tick.h"

namespace kelvora {

struct System;
struct TrayState;
class TrayShell;
class DesktopProbe;

// Sets the colour table for a drawing. Blink on: the background and the frame get
// full red, the unlit segments pure red. Steady: the background loses its red and is
// blue for a negative value, the unlit segments black, the lit ones the colour of
// the temperature shown (green, light blue, white, yellow); the frame keeps its red. So the frame
// stays red after a warning until a left click clears it, and a blink after a negative value shows
// a magenta background.
void ColourTrayIcon(TrayIconImage& image, const IconDrawing& drawing, int32_t iconPosition);

// Whether the frame still shows the red of a warning.
bool FrameRed(const TrayIconImage& image);
void ClearFrameRed(TrayIconImage& image);

// Recolours and redraws the icon with the current temperature and hands it, with the
// current tooltip, to the shell; a refused change adds the record again. Nothing is
// drawn nor handed over for a shell that shows no icon, nor while a full-screen
// window is in front; the colours follow the state all the same. Allocates nothing.
void RedrawTrayIcon(const System& s, TrayState& tray, TrayShell& shell, DesktopProbe& desktop);

}  // namespace kelvora
