#pragma once
#include <optional>
#include <string>

#include "platform/clock.h"

namespace kelvora {

// How the monitoring program runs, from the command line.
struct MonitorOptions {
    enum class Ui { Default, Tray, Console, None };
    std::string board = "demo";
    bool hardware = false;     // real ports instead of a simulated board
    std::string registryPath;  // empty: the default place
    Ui ui = Ui::Default;
    bool simulate = false;
    long long simulateSeconds = 0;
    std::optional<LocalTime> startTime;  // none: 2001-01-01 00:00:00 under --simulate
    bool trace = false;
    bool noSmbus = false;
};

// The whole program on the virtual clock for the given time; 0, or 2 for bad input.
int RunSimulate(const MonitorOptions& options);
// The monitoring program on the real clock; returns the exit code.
int RunMonitor(const MonitorOptions& options);

}  // namespace kelvora
