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

constexpr LocalTime kDefaultStart{2001, 1, 1, 0, 0, 0};

}  // namespace

int RunSimulate(const MonitorOptions& o) {
    const LocalTime start = o.startTime.value_or(kDefaultStart);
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
