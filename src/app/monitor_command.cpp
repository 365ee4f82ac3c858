#include <cstdio>

#include "app/commands.h"
#include "app/monitor_runs.h"

namespace kelvora {

// The monitor itself: on the real clock with a front end, or on the virtual clock for
// --simulate.
int MonitorCommand(const Options& options) {
    // Refused for simulated runs too: a run must not pretend to have shown a tray.
    if (options.ui == Options::Ui::Tray) {
        std::fprintf(stderr,
                     "kelvora: the tray front end is not in this build; use --ui console\n");
        return 2;
    }
    return options.simulateSeconds ? RunSimulate(options) : RunMonitor(options);
}

}  // namespace kelvora
