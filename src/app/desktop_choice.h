#pragma once

#include "app/options.h"

namespace kelvora {

// Whether a run shows the desktop front end: the tray on this desktop, or its
// pictures drawn offscreen (--render).
// --plot draws a history log's graph with the same toolkit, offscreen.
enum class DesktopUse { None, Tray, Render, Plot };

// --render draws; --ui tray, or no command and no --ui while a display is available
// ($DISPLAY or $WAYLAND_DISPLAY not empty), shows the tray; everything else runs
// without the desktop. `display` and `waylandDisplay` are those variables (null when
// unset).
DesktopUse ChooseDesktop(const Options& o, const char* display, const char* waylandDisplay);

// Runs the desktop front end: in the Qt program the front end itself, in the kelvora
// program the hand-over to the Qt program. Returns the process exit code.
using DesktopRun = int (*)(const Options& o, DesktopUse use, int argc, char** argv);

// The kelvora program's DesktopRun: replaces the process by the Qt program, with the
// same arguments. The Qt program is kelvora-qt beside the running program, else the
// one installed in the library directory. When there is none, says so on stderr in
// one line and returns 2.
int ExecDesktopProgram(const Options& o, DesktopUse use, int argc, char** argv);

}  // namespace kelvora
