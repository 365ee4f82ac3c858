#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/board_host_seams.h"
#include "app/board_kernel.h"
#include "app/monitor_runs.h"
#include "app/monitor_start.h"
#include "app/options.h"
#include "app/program_platform.h"
#include "app/trace_output.h"
#include "platform/linux/child_signals.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/lock_file_instance.h"
#include "platform/linux/logind_power.h"
#include "platform/linux/nonblocking_output.h"
#include "platform/linux/realtime_driver.h"
#include "platform/linux/spawn_launcher.h"
#include "sim/pc_speaker.h"
#include "sim/port_space.h"
#include "sim/sim_platform.h"
#include "sim/sim_runtime.h"
#include "ui/console/console_front_end.h"

namespace kelvora {

using namespace linux_platform;

namespace {

// What the monitor says on standard error while it runs waits here for the reader,
// never stopping the monitor.
constexpr size_t kWarningBytes = 4096;

// The console run (or none): start-up, then the loop on this clock.
int RunConsoleOnRealClock(Platform& p, const Options& o, Clock& clock, Power* power,
                          TextOutput& out) {
    FrontEnd none;
    std::optional<ConsoleFrontEnd> console;
    return RunOnRealClock(p, o, clock, power, [&](System& s) -> FrontEnd& {
        if (o.ui == Options::Ui::None)
            return none;
        return console.emplace(s, out);
    });
}

// This machine: its ports, its kernel's sensors or a readings service, logind for suspend and
// power-off and their notifications.
int RunOnHardware(const Options& o, TextOutput& out, const RealClockRun& run) {
    std::unique_ptr<ProgramPlatform> platform = MakeProgramPlatform(o, RegistryUse::ReadWrite);
    if (platform == nullptr)
        return 1;
    LinuxClock clock;
    std::unique_ptr<StreamTrace> trace;
    if (o.trace)
        trace = std::make_unique<StreamTrace>(clock, out);
    LogindPower power;
    SpawnLauncher launcher(RegistryPathOf(o));
    // The kernel's sensors touch no port: the speaker is pictured, as on a simulated
    // board, in the program's own port space.
    sim::PcSpeaker speaker(clock, trace.get());
    speaker.record = false;
    if (sim::PortSpace* own = platform->OwnPorts()) {
        own->Claim(0x42, 0x43, &speaker);
        own->Claim(0x61, 0x61, &speaker);
    }
    NonBlockingOutput warnings(STDERR_FILENO, kWarningBytes);
    Platform p = platform->Seams();
    p.clock = &clock;
    p.launcher = &launcher;
    p.power = &power;
    p.trace = trace.get();
    p.warnings = &warnings;
    return run(p, o, clock, &power, out);
}

// A simulated board on the real clock: the board's ports, speaker and power (a
// critical condition on a simulated board never suspends this machine), while the
// programs the settings name really run.
int RunOnSimulatedBoard(const Options& o, TextOutput& out, const RealClockRun& run) {
    std::unique_ptr<sim::Machine> machine = LoadBoardOrSay(o);
    if (machine == nullptr)
        return 2;
    BoardHostSeams host(o, *machine);
    const std::unique_ptr<PortClaims> claims = BoardKernelClaims();
    LinuxClock clock;
    std::unique_ptr<StreamTrace> trace;
    if (o.trace)
        trace = std::make_unique<StreamTrace>(clock, out);
    sim::PcSpeaker speaker(clock, trace.get());
    speaker.record = false;
    machine->ports.Claim(0x42, 0x43, &speaker);
    machine->ports.Claim(0x61, 0x61, &speaker);
    sim::SimPlatform seams(*machine, true);
    host.LendTo(seams);
    sim::SimPower power;
    SpawnLauncher launcher(RegistryPathOf(o));
    NonBlockingOutput warnings(STDERR_FILENO, kWarningBytes);
    Platform p = seams.platform();
    p.claims = claims.get();
    p.clock = &clock;
    p.launcher = &launcher;
    p.power = &power;
    p.trace = trace.get();
    p.warnings = &warnings;
    return run(p, o, clock, nullptr, out);
}

}  // namespace

int RunOnRealClock(Platform& p, const Options& o, Clock& clock, Power* power,
                   const FrontEndMaker& makeFrontEnd, const std::function<void()>& beforeLoop,
                   CycleListener* publisher) {
    IgnoreChildEnds();  // started programs are never waited for
    // Before the start-up: a SIGTERM while the program starts is taken by the loop
    // and ends it through the destroy sequence, instead of killing it half started.
    const int endSignals = OpenEndSignals();
    const int code = StartMonitor(
        p, o, makeFrontEnd,
        [&](MessageLoop& loop, HiddenWindow& window) {
            if (beforeLoop)
                beforeLoop();
            return RunRealTime(loop, window, clock, power, endSignals);
        },
        publisher);
    if (endSignals >= 0)
        close(endSignals);
    return code;
}

int RunMonitor(const Options& o) {
    if (o.serve)
        return RunService(o);
    return RunMonitor(o, RunConsoleOnRealClock);
}

int RunMonitorWithoutToken(const Options& o, const RealClockRun& run) {
    // The console report and the trace share standard output, which never stops the
    // monitor when no one reads it.
    NonBlockingOutput out(STDOUT_FILENO);
    return o.hardware || o.hwmon || o.connect ? RunOnHardware(o, out, run)
                                              : RunOnSimulatedBoard(o, out, run);
}

int RunMonitor(const Options& o, const RealClockRun& run) {
    // The single-instance token comes first, before a board is loaded or a file or the
    // system bus is opened: a second monitor ends, saying so, having touched nothing. The
    // seams are then built without a token, so start-up does not ask for it again.
    LockFileInstance instance;
    if (!instance.Acquire())
        return EndAsSecondMonitor();
    return RunMonitorWithoutToken(o, run);
}

}  // namespace kelvora
