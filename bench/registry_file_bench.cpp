// What the registry file costs: parsing the file a first start writes, and loading the
// settings from it as --once does; a first start (LoadSettings writing every default
// in one batch, one replacement) against one replacement per value; loading the
// settings from a file of 1 MiB, as --once reads it and as a monitor start reads it,
// and the value lookups in that file's document alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/linux/regedit_document.h"
#include "platform/linux/registry_file.h"
#include "platform/read_only_registry.h"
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

// A registry file just under 1 MiB: another program's key with thousands of values
// before the settings key, as a file grown by hand or by another tool may be.
std::string LargeFile() {
    std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Other Program]\n";
    for (int i = 0; text.size() < (1u << 20) - 4096; ++i)
        text += "\"Value" + std::to_string(i) + "\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c\n";
    text += "\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n";
    text += "\"FanNominal0\"=dword:00000bb8\n";
    return text;
}

// Loading the settings from that file: read only (--once, --info) or as a monitor
// start does it, which stores the defaults the file lacks in one replacement.
void LoadLarge(benchmark::State& state, bool readOnly) {
    test::TempDir dir;
    const std::string path = dir.File("registry.reg");
    const std::string text = LargeFile();
    int loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::WriteText(path, text);
        state.ResumeTiming();
        linux_platform::RegistryFile file(path);
        ReadOnlyRegistry view(file);
        System sys(Platform{});
        sys.platform.registry = readOnly ? static_cast<RegistryStore*>(&view) : &file;
        LoadSettings(sys);
        loads += file.Loads();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["parses"] = benchmark::Counter(loads, benchmark::Counter::kAvgIterations);
}

void BM_LoadOneMebibyteReadOnly(benchmark::State& state) {
    LoadLarge(state, true);
}
void BM_LoadOneMebibyteAndStoreDefaults(benchmark::State& state) {
    LoadLarge(state, false);
}

// The lookups alone, in the document of that file read once: one Find per value a
// load asks for (84, found or not), as many as LoadSettings makes.
void BM_FindEveryValueInOneMebibyte(benchmark::State& state) {
    linux_platform::RegeditDocument doc;
    if (!linux_platform::RegeditDocument::Parse(LargeFile(), doc)) {
        state.SkipWithError("the large file does not parse");
        return;
    }
    std::vector<std::string> names = {"Version", "FanNominal0"};
    for (int i = 0; names.size() < 84; ++i)
        names.push_back("Setting" + std::to_string(i));
    uint32_t type = 0;
    std::vector<uint8_t> data;
    int found = 0;
    for (auto _ : state) {
        for (const std::string& name : names)
            found += doc.Find(linux_platform::kSettingsKeyPath, name, type, data) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

// The file a first start writes (every setting at its default, some 2.5 KB, as a
// monitor run leaves it), made by the program's own loading of the settings.
std::string WrittenFile() {
    test::TempDir dir;
    const std::string path = dir.File("registry.reg");
    {
        linux_platform::RegistryFile file(path);
        System sys(Platform{});
        sys.platform.registry = &file;
        LoadSettings(sys);
    }
    return test::ReadText(path);
}

// Parsing that file alone: one pass over its lines and the index of its values.
void BM_ParseWrittenFile(benchmark::State& state) {
    const std::string text = WrittenFile();
    linux_platform::RegeditDocument doc;
    for (auto _ : state) {
        if (!linux_platform::RegeditDocument::Parse(text, doc)) {
            state.SkipWithError("the written file does not parse");
            return;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["entries"] = static_cast<double>(doc.Entries().size());
}

// Loading the settings from that file as --once does: read only, every value asked
// for. The counters say how often the file was looked at on disk and parsed per load.
void BM_LoadWrittenFileReadOnly(benchmark::State& state) {
    test::TempDir dir;
    const std::string path = dir.File("registry.reg");
    test::WriteText(path, WrittenFile());
    int examinations = 0, loads = 0;
    for (auto _ : state) {
        linux_platform::RegistryFile file(path);
        ReadOnlyRegistry view(file);
        System sys(Platform{});
        sys.platform.registry = &view;
        LoadSettings(sys);
        examinations += file.Examinations();
        loads += file.Loads();
    }
    state.counters["examinations"] =
        benchmark::Counter(examinations, benchmark::Counter::kAvgIterations);
    state.counters["parses"] = benchmark::Counter(loads, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_ParseWrittenFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadWrittenFileReadOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstStartBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStartOneReplacementPerValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOneMebibyteReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOneMebibyteAndStoreDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEveryValueInOneMebibyte)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvora
