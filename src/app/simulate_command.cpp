#include <cstdio>
#include <memory>

#include "app/hidden_window.h"
#include "app/init_instance.h"
#include "app/monitor_options.h"
#include "app/trace_output.h"
#include "hw/io_driver.h"
#include "platform/linux/env_language.h"
#include "platform/linux/flock_mutex.h"
#include "platform/linux/registry_file.h"
#include "platform/linux/registry_path.h"
#include "sim/board_file.h"
#include "sim/registry_presets.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "system.h"
#include "ui/console/console_front_end.h"

namespace kelvora {

using linux_platform::DefaultRegistryPath;
using linux_platform::RegistryFile;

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
    std::unique_ptr<sim::Machine> board;
    try {
        board = sim::LoadBoard(o.board);
    } catch (const sim::BoardError& e) {
        std::fprintf(stderr, "kelvora: %s\n", e.what());
        return 2;
    }
    const std::string registryPath =
        o.registryPath.empty() ? DefaultRegistryPath() : o.registryPath;
    RegistryFile file(registryPath);
    sim::PresetRegistry registry(file, board->registry);
    sim::SimulatedMachine m(std::move(board), start, true);
    m.seams.registry = &registry;
    linux_platform::FlockMutexFactory mutexes(linux_platform::DefaultLockDirectory());
    m.seams.mutexes = &mutexes;            // shared with other programs, as on the real machine
    linux_platform::EnvLanguage language;  // the defaults follow the user's locale
    m.seams.language = &language;
    m.speaker.record = false;
    std::unique_ptr<StreamTrace> trace;
    if (o.trace)
        trace = std::make_unique<StreamTrace>(m.clock, stdout);
    System s(m.platform(trace.get()));
    s.noSmbus = o.noSmbus;

    FrontEnd none;
    ConsoleFrontEnd console(s, stdout);
    FrontEnd& frontEnd = o.ui == MonitorOptions::Ui::Console ? console : none;
    MessageLoop loop;
    HiddenWindow window(s, loop, frontEnd);
    if (s.platform.instance != nullptr && !s.platform.instance->Acquire())
        return 0;  // another monitor runs: end silently
    if (OpenIoDriver(s) == 0)
        return 1;  // the message has been shown; no port access is a failure
    InitInstance(s, window, loop, frontEnd);
    sim::VirtualDriver driver(loop, window, *m.machine, m.clock, m.power, trace.get());
    driver.RunUntil(o.simulateSeconds * 1000);
    if (!loop.Quitting())
        window.Destroy();
    return 0;
}

}  // namespace kelvora
