#pragma once

#include "app/desktop_choice.h"

namespace kelvora {

// The whole program: parses the command line and runs what it asks for; `desktop`
// shows the desktop front end when the command line asks for it. Returns the
// process exit code.
[[nodiscard]] int RunProgram(int argc, char** argv, DesktopRun desktop);
// The kelvora program: the desktop front end is the Qt program it hands over to.
[[nodiscard]] int RunProgram(int argc, char** argv);

}  // namespace kelvora
