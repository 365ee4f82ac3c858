// What a first start costs on the registry file: LoadSettings writing every default in
// one batch (one replacement), against the same values written one replacement each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "platform/linux/registry_file.h"
#include "platform/registry_ops.h"
#include "settings/load_settings.h"
#include "support/temp_dir.h"
#include "system.h"

namespace kelvora {
namespace {

void FirstStart(benchmark::State& state, bool batched) {
    test::TempDir dir;
    const std::string path = dir.File("registry.reg");
    int replacements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
        linux_platform::RegistryFile file(path);
        file.Calls().rename = [&replacements](const char* from, const char* to) {
            ++replacements;
            return ::rename(from, to);
        };
        System sys(Platform{});
        if (batched) {
            sys.platform.registry = &file;
            LoadSettings(sys);
        } else {
            WriteDwordValue(file, "Version", 0x130);
            for (int i = 0; i < 83; ++i)
                WriteDwordValue(file, ("Value" + std::to_string(i)).c_str(), i);
        }
    }
    state.counters["replacements"] =
        benchmark::Counter(replacements, benchmark::Counter::kAvgIterations);
}

void BM_FirstStartBatched(benchmark::State& state) {
    FirstStart(state, true);
}
void BM_FirstStartOneReplacementPerValue(benchmark::State& state) {
    FirstStart(state, false);
}

BENCHMARK(BM_FirstStartBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStartOneReplacementPerValue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
