#pragma once
#include <functional>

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

// The same for a run on the virtual clock of the simulated machine `m`.
using SimulatedRun = std::function<int(Platform& p, const Options& o, sim::SimulatedMachine& m,
                                       EventTrace* trace, TextOutput& out)>;
[[nodiscard]] int RunSimulate(const Options& options, const SimulatedRun& run);

}  // namespace kelvora
