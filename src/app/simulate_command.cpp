#include <cstdio>
#include <memory>

#include "app/board_host_seams.h"
#include "app/monitor_options.h"
#include "app/monitor_start.h"
#include "app/trace_output.h"
#include "sim/board_file.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"

namespace kelvora {

namespace {

bool StartTime(const MonitorOptions& o, LocalTime& start) {
    start = LocalTime{2001, 1, 1, 0, 0, 0};
    if (o.startTime.empty())
        return true;
    if (sim::ParseLocalTime(o.startTime.c_str(), start))
        return true;
    std::fprintf(stderr, "kelvora: --start-time wants \"YYYY-MM-DD HH:MM:SS\", not \"%s\"\n",
                 o.startTime.c_str());
    return false;
}

}  // namespace

int RunSimulate(const MonitorOptions& o) {
    LocalTime start;
    if (!StartTime(o, start))
        return 2;
    std::unique_ptr<sim::Machine> board = LoadBoardOrSay(o);
    if (board == nullptr)
        return 2;
    BoardHostSeams host(o, *board);
    sim::SimulatedMachine m(std::move(board), start, true);
    host.LendTo(m.seams);
    m.speaker.record = false;
    std::unique_ptr<StreamTrace> trace;
    if (o.trace)
        trace = std::make_unique<StreamTrace>(m.clock, stdout);
    return StartMonitor(m.platform(trace.get()), o, o.ui == MonitorOptions::Ui::Console,
                        [&](MessageLoop& loop, HiddenWindow& window) {
                            sim::VirtualDriver driver(loop, window, *m.machine, m.clock, m.power,
                                                      trace.get());
                            driver.RunUntil(o.simulateSeconds * 1000);
                            if (!loop.Quitting())
                                window.Destroy();
                            return 0;
                        });
}

}  // namespace kelvora
