#pragma once

#include "app/desktop_choice.h"

namespace kelvora {

// The Qt program's DesktopRun: the tray on this desktop, or the pictures of a
// simulated run drawn offscreen.
int RunQtDesktop(const Options& o, DesktopUse use, int argc, char** argv);

// The tray front end on the real clock (this machine or a simulated board). A
// second monitoring instance ends at once with 0, before any window is made.
int RunTray(const Options& o);

// `--render DIR [--actions FILE] [--simulate SECONDS]`: a simulated run with the
// desktop front end offscreen, the user's steps replayed on it, and the files of
// WriteRenderFiles written at the end (after the first tick without --simulate).
// 0; 2 for a bad steps file, a step that cannot be carried out or files that
// cannot be written; 1 without port access.
int RunRender(const Options& o);

// `--plot LOG --output PNG [--size WxH]`: the history log's graph drawn offscreen and
// written as a PNG picture. 0; 1 when the log cannot be read, holds no records or is
// no history log, or the picture cannot be written (one line on stderr). Lines that
// are no record are skipped and counted in one warning.
int RunPlot(const Options& o);

}  // namespace kelvora
