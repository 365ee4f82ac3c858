#pragma once
#include "app/options.h"

namespace kelvora {

// One function per command of the command line; each returns the process exit code.
int HelpCommand(const Options& options);
int VersionCommand(const Options& options);
int ListBoardsCommand(const Options& options);
int InfoCommand(const Options& options);
// `--once [--json]`: one reading cycle on the chosen platform.
int OnceCommand(const Options& options);
// The monitor itself: the tray or console front end, or a simulated run.
int MonitorCommand(const Options& options);

}  // namespace kelvora
