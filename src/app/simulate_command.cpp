#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/board_host_seams.h"
#include "app/board_kernel.h"
#include "app/hwmon_host.h"
#include "app/monitor_runs.h"
#include "app/monitor_start.h"
#include "app/trace_output.h"
#include "platform/linux/log_viewer.h"
#include "platform/linux/nonblocking_output.h"
#include "sim/board_file.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"

namespace kelvora {

namespace {

constexpr LocalTime kDefaultStart{2001, 1, 1, 0, 0, 0};

// The simulated run without a desktop: the console (with --ui console) or nothing,
// on the virtual driver until the time is up.
int RunOnVirtualClock(Platform& p, const Options& o, sim::SimulatedMachine& m, EventTrace* trace,
                      TextOutput& out) {
    return StartMonitor(p, o, o.ui == Options::Ui::Console ? &out : nullptr,
                        [&](MessageLoop& loop, HiddenWindow& window) {
                            sim::VirtualDriver driver(loop, window, *m.machine, m.clock, m.power,
                                                      trace);
                            driver.RunUntil(o.simulateSeconds.value_or(0) * 1000);
                            if (!loop.Quitting())
                                window.Destroy();
                            return 0;
                        });
}

}  // namespace

int RunSimulate(const Options& o) {
    return RunSimulate(o, RunOnVirtualClock);
}

int RunSimulate(const Options& o, const SimulatedRun& run) {
    const LocalTime start = o.startTime.value_or(kDefaultStart);
    // The kernel's sensors on the virtual clock: the machine is an empty one that gives
    // the clock, the speaker and the power; the channels, the CPU and the settings are
    // this machine's, each cycle reading the sensors as they are when it runs.
    std::unique_ptr<HwmonHost> hwmon;
    if (o.hwmon) {
        hwmon = HwmonHost::OpenOrSay(o, RegistryUse::ReadWrite);
        if (hwmon == nullptr)
            return 1;
    }
    std::unique_ptr<sim::Machine> board =
        o.hwmon ? std::make_unique<sim::Machine>() : LoadBoardOrSay(o);
    if (board == nullptr)
        return 2;
    std::optional<BoardHostSeams> host;
    std::unique_ptr<PortClaims> claims;
    if (!o.hwmon) {
        host.emplace(o, *board);
        claims = BoardKernelClaims();
    }
    sim::SimulatedMachine m(std::move(board), start, true);
    if (host)
        host->LendTo(m.seams);
    m.speaker.record = false;
    // The console report and the trace share standard output. A run on the virtual
    // clock writes all of it, however slowly it is read: its time stands still
    // meanwhile, and the output is what the run is for.
    linux_platform::BlockingOutput out(STDOUT_FILENO);
    std::unique_ptr<StreamTrace> trace;
    if (o.trace)
        trace = std::make_unique<StreamTrace>(m.clock, out);
    linux_platform::BlockingOutput warnings(STDERR_FILENO);
    Platform p = m.platform(trace.get());
    p.warnings = &warnings;
    p.claims = claims.get();
    if (hwmon != nullptr)
        hwmon->LendTo(p);
    // A simulated run starts no program; a log viewer that cannot be found is still
    // said, as on the desktop, so that a picture of the run shows the box.
    linux_platform::ViewerCheckingLauncher launcher(m.launcher);
    p.launcher = &launcher;
    return run(p, o, m, trace.get(), out);
}

}  // namespace kelvora
