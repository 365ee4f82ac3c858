// A chip that answers garbage: every chip of every example board has its register
// file overwritten with fixed patterns and seeded pseudo-random bytes, at power-on
// (then `--once --json` runs as the command does), once the chip is identified,
// once it is set up, and while the monitor runs. Start-up, a few monitor
// cycles and the `--once --json` report must then give finite readings, fan speeds
// of zero or more, a report that parses, and leave the user's stored settings alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/once_command.h"
#include "app/once_report.h"
#include "app/start_up.h"
#include "hw/io_driver.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "sensors/profile.h"
#include "sim/chips/chip_model.h"
#include "sim/chips/monitor_chip.h"
#include "sim/registry_presets.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora::robustness {
namespace {

using nlohmann::json;

// --- the garbage ---

enum class Fill { Zeros, Ones, Alternating, Random };

struct Pattern {
    const char* name;
    Fill fill;
    uint32_t seed;  // Random only
};

constexpr Pattern kPatterns[] = {
    {"zeros", Fill::Zeros, 0},        {"ones", Fill::Ones, 0},
    {"aa55", Fill::Alternating, 0},   {"random1", Fill::Random, 1},
    {"random2", Fill::Random, 20011}, {"random3", Fill::Random, 0xC0FFEE},
};

// Every register number a chip model decodes lies below this (the PC87366 and the
// SMSC parts put their blocks and global registers above 0xFF).
constexpr uint16_t kRegisterSpan = 0x400;

class Garbage {
  public:
    explicit Garbage(const Pattern& p) : p_(p), rng_(p.seed) {}
    uint8_t Next(uint16_t reg) {
        switch (p_.fill) {
            case Fill::Zeros:
                return 0x00;
            case Fill::Ones:
                return 0xFF;
            case Fill::Alternating:
                return (reg & 1) == 0 ? 0xAA : 0x55;
            case Fill::Random:
                return static_cast<uint8_t>(rng_() & 0xFF);
        }
        return 0;
    }

  private:
    Pattern p_;
    std::mt19937 rng_;
};

// --- the boards ---

std::vector<std::string> ExampleBoards() {
    std::vector<std::string> files;
    for (const char* dir : {"/boards/chips", "/boards/detect"}) {
        for (const auto& e :
             std::filesystem::directory_iterator(std::string(KELVORA_TEST_DIR) + dir)) {
            if (e.path().extension() == ".json")
                files.push_back(e.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Gives every placed chip an "id" (keeping one the board already has) so that the
// test can reach its registers; returns the ids.
std::vector<std::string> NameChips(json& j, int& next) {
    std::vector<std::string> ids;
    if (j.is_object()) {
        if (j.contains("chip") && j["chip"].is_string()) {
            if (!j.contains("id"))
                j["id"] = "garbage-" + std::to_string(next++);
            ids.push_back(j["id"].get<std::string>());
        }
        for (auto& [key, v] : j.items()) {
            const auto inner = NameChips(v, next);
            ids.insert(ids.end(), inner.begin(), inner.end());
        }
    } else if (j.is_array()) {
        for (auto& v : j) {
            const auto inner = NameChips(v, next);
            ids.insert(ids.end(), inner.begin(), inner.end());
        }
    }
    return ids;
}

struct Board {
    std::string text;
    std::vector<std::string> chips;
};

Board ReadBoard(const std::string& file) {
    std::ifstream in(file);
    json j = json::parse(in);
    int next = 0;
    Board b;
    b.chips = NameChips(j, next);
    b.text = j.dump();
    return b;
}

// Overwrites every register each chip model of the machine decodes; the number of
// registers written.
int Overwrite(sim::Machine& m, const std::vector<std::string>& ids, const Pattern& p) {
    Garbage g(p);
    int written = 0;
    for (const std::string& id : ids) {
        auto* chip = dynamic_cast<sim::ChipModel*>(m.Named(id));
        if (chip == nullptr)
            continue;  // a generic slave, not a chip
        for (uint16_t reg = 0; reg < kRegisterSpan; ++reg)
            written += chip->SetRegister(reg, g.Next(reg)) ? 1 : 0;
        // The Winbond parts' banked registers (the second and third temperatures and
        // the extra voltages) are garbage as well.
        if (auto* banked = dynamic_cast<sim::MonitorChip*>(chip)) {
            for (unsigned bank = 1; bank < 8; ++bank) {
                for (unsigned reg = 0x50; reg <= 0x5F; ++reg) {
                    const uint8_t v = g.Next(static_cast<uint16_t>(reg));
                    written += banked->SetBankRegister(bank, reg, v) ? 1 : 0;
                }
            }
        }
    }
    return written;
}

// --- the user's settings, which garbage must not replace ---

struct Stored {
    const char* name;
    uint32_t type;
    std::vector<uint8_t> data;
};

const std::vector<Stored>& UserSettings() {
    static const std::vector<Stored> kStored = {
        {"FanNominal0", kRegDword, {0x94, 0x11, 0, 0}},  // 4500 rpm
        {"TempUpper0", kRegDword, {55, 0, 0, 0}},
        {"VoltWarnThreshold", kRegDword, {7, 0, 0, 0}},
        {"TempUnits", kRegBinary, {'C'}},
    };
    return kStored;
}

// --- the run ---

enum class When { PowerOn, Detected, AfterSetUp, Running };

struct Phase {
    const char* name;
    When when;
};

constexpr Phase kPhases[] = {
    {"at power-on", When::PowerOn},
    {"once the chip is detected", When::Detected},
    {"once the chip is set up", When::AfterSetUp},
    {"while the monitor runs", When::Running},
};

// What `print` writes, as text.
template <typename Print>
std::string Captured(Print print) {
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    print(f);
    std::fclose(f);
    std::string text(buf, len);
    std::free(buf);
    return text;
}

void ExpectSane(const System& s) {
    const Readings& r = s.readings;
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(std::isfinite(r.volt[i])) << "voltage " << i << " = " << r.volt[i];
        EXPECT_TRUE(std::isfinite(r.warnLow[i]) && std::isfinite(r.warnHigh[i]) &&
                    std::isfinite(r.critLow[i]) && std::isfinite(r.critHigh[i]))
            << "limits of voltage " << i;
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(std::isfinite(r.temp[k])) << "temperature " << k << " = " << r.temp[k];
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(r.fan[i], 0) << "fan " << i;
        if (i < s.profile.fanCount) {
            EXPECT_TRUE(s.selections.fanDiv[i] >= 1 && s.selections.fanDiv[i] <= 128)
                << "divisor of fan " << i << " = " << s.selections.fanDiv[i];
        }
    }
}

void ExpectReportParses(const std::string& text) {
    json j;
    ASSERT_NO_THROW(j = json::parse(text)) << text;
    ASSERT_TRUE(j["chip"]["name"].is_string());
    ASSERT_EQ(j["voltages"].size(), 9u);
    ASSERT_EQ(j["temperatures"].size(), 4u);
    ASSERT_EQ(j["fans"].size(), 3u);
    // Only a damaged stored nominal shows null, and the stored settings here are sound.
    for (const json& v : j["voltages"]) {
        for (const char* key :
             {"value", "nominal", "warn_low", "warn_high", "crit_low", "crit_high"})
            EXPECT_TRUE(v[key].is_number()) << key << " in " << v.dump();
    }
    for (const json& t : j["temperatures"])
        EXPECT_TRUE(t["celsius"].is_number() && t["display"].is_number()) << t.dump();
    for (const json& f : j["fans"])
        EXPECT_GE(f["rpm"].get<int>(), 0) << f.dump();
}

struct Case {
    std::string file;
    Pattern pattern;
    Phase phase;
};

void RunCase(const Case& c) {
    const Board b = ReadBoard(c.file);
    test::SimSystem s(b.text);
    for (const Stored& v : UserSettings())
        s.registry.values[v.name] = {v.type, v.data};
    s.registry.exists = true;
    sim::PresetRegistry presets(s.registry, s.machine->registry);
    System& sys = *s;
    sys.platform.registry = &presets;

    int written = 0;
    auto garbage = [&](When now) {
        if (c.phase.when == now)
            written = Overwrite(*s.machine, b.chips, c.pattern);
    };
    if (c.phase.when == When::PowerOn) {
        // `--once --json` itself: start-up with the registry only read, one reading.
        garbage(When::PowerOn);
        int code = -1;
        const std::string text =
            Captured([&](std::FILE* f) { code = RunOnceCommand(sys, true, f); });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(s.registry.writes, 0);
        ExpectReportParses(text);
    } else {
        ASSERT_EQ(OpenIoDriver(sys), 1);
        StartUpThrough(sys, StartUpStep::Chip);
        if (c.phase.when == When::Detected) {
            // The chip answered its identification; everything its profile reads is garbage.
            garbage(When::Detected);
            sys.profile = ChipProfile{};
            ApplyChipProfile(sys);
        }
        garbage(When::AfterSetUp);
        RunStartUpSteps(sys, StartUpStep::AddOnSensors, StartUpStep::Limits);
        garbage(When::Running);
    }
    ASSERT_GT(written, 0) << "no chip register was overwritten";

    for (int cycle = 0; cycle < 3; ++cycle) {
        RefreshVoltsAndFans(sys);
        RefreshTemps(sys);
        EvaluateChannelTests(sys, false);
        ExpectSane(sys);
    }
    ExpectReportParses(Captured([&](std::FILE* f) { PrintOnceJson(sys, f); }));
    for (const Stored& v : UserSettings()) {
        ASSERT_TRUE(s.registry.values.count(v.name)) << v.name;
        EXPECT_EQ(s.registry.values[v.name].data, v.data) << v.name << " was replaced";
    }
}

class GarbageRegisters : public ::testing::TestWithParam<std::string> {};

TEST_P(GarbageRegisters, StartUpCyclesAndReportStaySane) {
    for (const Phase& phase : kPhases) {
        for (const Pattern& pattern : kPatterns) {
            SCOPED_TRACE(std::string(pattern.name) + " " + phase.name);
            RunCase({GetParam(), pattern, phase});
            if (HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ExampleBoards, GarbageRegisters, ::testing::ValuesIn(ExampleBoards()),
                         test::FileName{1});

}  // namespace
}  // namespace kelvora::robustness
