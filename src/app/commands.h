#pragma once
#include "app/options.h"

namespace kelvora {

// One function per command of the command line; each returns the process exit code.
[[nodiscard]] int HelpCommand(const Options& options);
[[nodiscard]] int VersionCommand(const Options& options);
[[nodiscard]] int ListBoardsCommand(const Options& options);
[[nodiscard]] int InfoCommand(const Options& options);
// `--once [--json]`: one reading cycle on the chosen platform.
[[nodiscard]] int OnceCommand(const Options& options);
// `--alert-rules`: Prometheus alerting rules on the exported metrics (AlertRulesText).
[[nodiscard]] int AlertRulesCommand(const Options& options);
// The monitor itself: the tray or console front end, or a simulated run.
[[nodiscard]] int MonitorCommand(const Options& options);

}  // namespace kelvora
