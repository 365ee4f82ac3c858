#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/platform.h"

namespace kelvora {

struct Options;
class EventTrace;
class TextOutput;
namespace sim {
struct SimulatedMachine;
}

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

// The command line's monitoring options.
MonitorOptions ToMonitorOptions(const Options& o);

// The whole program on the virtual clock for the given time; 0, or 2 for bad input.
int RunSimulate(const MonitorOptions& options);
// The monitoring program on the real clock; returns the exit code.
int RunMonitor(const MonitorOptions& options);

// What a run on the real clock does once its seams are assembled (this machine's or
// a simulated board's): start up, show itself and drive the loop on `clock`, taking
// `power`'s notifications (null: none come). The console run is one; the desktop
// front end brings another.
using RealClockRun = std::function<int(Platform& p, const MonitorOptions& o, Clock& clock,
                                       Power* power, TextOutput& out)>;
int RunMonitor(const MonitorOptions& options, const RealClockRun& run);

// The same for a run on the virtual clock of the simulated machine `m`.
using SimulatedRun =
    std::function<int(Platform& p, const MonitorOptions& o, sim::SimulatedMachine& m,
                      EventTrace* trace, TextOutput& out)>;
int RunSimulate(const MonitorOptions& options, const SimulatedRun& run);

}  // namespace kelvora
