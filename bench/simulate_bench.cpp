// A month of monitoring on the virtual clock: the whole program (timers, cycles on
// the demo board, tooltip, history log every ten minutes) as --simulate runs it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/board_loader.h"
#include "app/hidden_window.h"
#include "app/init_instance.h"
#include "monitor/refresh.h"
#include "sim/board_file.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "support/memory_registry.h"
#include "system.h"
#include "ui/front_end.h"

namespace kelvora {
namespace {

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// The logs are written to the working directory: a fresh one for each run.
struct WorkDir {
    WorkDir() : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-bench-XXXXXX");
        path = mkdtemp(pattern.data());
        std::filesystem::current_path(path);
    }
    ~WorkDir() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    std::filesystem::path previous, path;
};

void BM_SimulateThirtyDays(benchmark::State& state) {
    constexpr int64_t kDay = 86400LL * 1000;
    for (auto _ : state) {
        WorkDir dir;
        test::MemoryRegistry registry;
        sim::SimulatedMachine m(LoadBoard("demo"), LocalTime{2001, 1, 1, 0, 0, 0}, false);
        m.seams.registry = &registry;
        m.speaker.record = false;
        System s(m.platform(nullptr));
        FrontEnd none;
        MessageLoop loop;
        HiddenWindow window(s, loop, none);
        InitInstance(s, window, loop, none);
        s.settings.Log[1] = 1;
        ApplyLimits(s);
        sim::VirtualDriver driver(loop, window, *m.machine, m.clock, m.power, nullptr);
        driver.RunUntil(kDay);
        const size_t afterOneDay = HeapInUse();
        driver.RunUntil(30 * kDay);
        state.counters["heap_growth_bytes"] =
            static_cast<double>(HeapInUse()) - static_cast<double>(afterOneDay);
        state.counters["history_bytes"] =
            static_cast<double>(std::filesystem::file_size("KelvoraHistoryLog.txt"));
    }
}
BENCHMARK(BM_SimulateThirtyDays)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kelvora
