// One monitor cycle (RefreshReadings: the sixteen channels read through libsensors) on
// the hwmon devices of the machine it runs on. Meant for the 16-device server of
// tests/fixtures/hwmon/server.tree, through the tool that lays it over /sys/class/hwmon:
//
//   tests/support/hwmon-tree tests/fixtures/hwmon/server.tree --
//   build/default/kelvora_hwmon_cycle_bench
//
// (bench/hwmon.sh does this). Elsewhere it reports that it needs the tree.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "monitor/refresh.h"
#include "support/hwmon_system.h"

namespace kelvora {
namespace {

void BM_HwmonCycleOnServerTree(benchmark::State& state) {
    if (std::getenv("KELVORA_HWMON_CLASS") == nullptr) {
        state.SkipWithError("needs the server tree: run it through tests/support/hwmon-tree");
        return;
    }
    test::HwmonSystem h(test::ServerTreeMapping());
    if (h.source == nullptr) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    int mapped = 0;
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        mapped += h.source->Has(ChannelKind::Volt, ch) ? 1 : 0;
    for (int ch = 0; ch < kTempChannelCount; ++ch)
        mapped += h.source->Has(ChannelKind::Temp, ch) ? 1 : 0;
    for (int ch = 0; ch < kFanChannelCount; ++ch)
        mapped += h.source->Has(ChannelKind::Fan, ch) ? 1 : 0;
    for (auto _ : state) {
        RefreshReadings(*h.sim);
        benchmark::DoNotOptimize(h.sim->readings.temp[1]);
    }
    state.counters["channels"] = mapped;
    state.counters["devices"] = static_cast<double>(h.source->Devices().size());
}

BENCHMARK(BM_HwmonCycleOnServerTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvora
