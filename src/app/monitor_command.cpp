#include "app/commands.h"
#include "app/monitor_options.h"

namespace kelvora {

MonitorOptions ToMonitorOptions(const Options& o) {
    MonitorOptions m;
    m.board = o.board;
    m.hardware = o.hardware;
    m.registryPath = o.registryFile;
    m.ui = o.ui == "tray"      ? MonitorOptions::Ui::Tray
           : o.ui == "console" ? MonitorOptions::Ui::Console
           : o.ui == "none"    ? MonitorOptions::Ui::None
                               : MonitorOptions::Ui::Default;
    m.simulate = o.simulateSeconds.has_value();
    m.simulateSeconds = o.simulateSeconds.value_or(0);
    if (o.startTime) {
        const StartTime& t = *o.startTime;  // checked by the command-line parser
        m.startTime = LocalTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
    }
    m.trace = o.trace;
    m.noSmbus = o.noSmbus;
    return m;
}

// The monitor itself: on the real clock with the console or no front end, or on the
// virtual clock for --simulate. (The tray is the desktop front end's.)
int MonitorCommand(const Options& options) {
    const MonitorOptions m = ToMonitorOptions(options);
    return m.simulate ? RunSimulate(m) : RunMonitor(m);
}

}  // namespace kelvora
