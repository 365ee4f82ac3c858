#pragma once
#include "app/options.h"

namespace kelvora {

// One function per command of the command line; each returns the process exit code.
int HelpCommand(const Options& options);
int VersionCommand(const Options& options);
int ListBoardsCommand(const Options& options);
int InfoCommand(const Options& options);
// The monitor itself: the tray or console front end, or a simulated run.
int RunCommand(const Options& options);
// A command whose implementation is still to come: says so, exit code 2.
int NotAvailableCommand(const char* what);

}  // namespace kelvora
