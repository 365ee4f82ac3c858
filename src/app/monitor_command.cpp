#include "app/commands.h"
#include "app/monitor_runs.h"

namespace kelvora {

// The monitor itself: on the real clock with the console or no front end, or on the
// virtual clock for --simulate. (The tray is the desktop front end's.)
int MonitorCommand(const Options& options) {
    return options.simulateSeconds ? RunSimulate(options) : RunMonitor(options);
}

}  // namespace kelvora
