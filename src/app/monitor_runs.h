#pragma once
#include <functional>

#include "app/monitor_start.h"
#include "app/options.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace kelvora {

class EventTrace;
class TextOutput;
namespace sim {
struct SimulatedMachine;
}

// The whole program on the virtual clock for --simulate's time; 0, or 2 for bad input.
[[nodiscard]] int RunSimulate(const Options& options);
// The monitoring program on the real clock; returns the exit code.
[[nodiscard]] int RunMonitor(const Options& options);

// What a run on the real clock does once its seams are assembled (this machine's or
// a simulated board's): start up, show itself and drive the loop on `clock`, taking
// `power`'s notifications (null: none come). The console run is one; the desktop
// front end brings another.
using RealClockRun =
    std::function<int(Platform& p, const Options& o, Clock& clock, Power* power, TextOutput& out)>;
[[nodiscard]] int RunMonitor(const Options& options, const RealClockRun& run);
// The same for a caller that holds a single-instance token of its own (the service).
[[nodiscard]] int RunMonitorWithoutToken(const Options& options, const RealClockRun& run);

// The console or no front end on the real clock, as `makeFrontEnd` makes it: the
// monitor's start-up, then (after `beforeLoop`, when given) the loop until SIGTERM,
// SIGINT, SIGHUP or SIGQUIT. `publisher`, when given, is told after every evaluation
// beside the run's metrics (StartMonitor).
[[nodiscard]] int RunOnRealClock(Platform& p, const Options& o, Clock& clock, Power* power,
                                 const FrontEndMaker& makeFrontEnd,
                                 const std::function<void()>& beforeLoop = {},
                                 CycleListener* publisher = nullptr);

// The monitor as a service (--serve): no front end but the console, and after every
// cycle the reading published on the readings socket. The socket's lock is its
// single-instance token, so that a client of the same user runs beside it; a second
// service on the same socket, a refused directory or a path that is no socket is said
// in one line and ends the run with 1.
[[nodiscard]] int RunService(const Options& options);

// The same for a run on the virtual clock of the simulated machine `m`.
using SimulatedRun = std::function<int(Platform& p, const Options& o, sim::SimulatedMachine& m,
                                       EventTrace* trace, TextOutput& out)>;
[[nodiscard]] int RunSimulate(const Options& options, const SimulatedRun& run);

}  // namespace kelvora
