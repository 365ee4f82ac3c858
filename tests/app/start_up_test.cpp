// The start-up sequence: each step's effect appears exactly when the sequence has
// reached that step, so a command that stops after a step has everything before it
// and nothing after it.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <string>

#include "sensors/fan_divisors.h"
#include "smbus/recording_mutex.h"
#include "support/fake_channel_source.h"
#include "support/sim_system.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

void SetDword(test::MemoryRegistry& r, const std::string& name, uint32_t v) {
    r.values[name] = {kRegDword,
                      {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                       static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)}};
    r.exists = true;
}

// A SiS5595 monitor, a PIIX4 SMBus host and an LM75 behind it, with settings that
// differ from the defaults: board type 5 (no preparation), a CPU warning limit of
// 77 degrees and fan 1's divisor exponent 3 (divisor 8).
struct Started {
    explicit Started(StartUpStep last)
        : s(std::string(KELVORA_TEST_DIR) + "/boards/info/chip_and_lm75.json") {
        SetDword(s.registry, "MotherboardType", 5);
        SetDword(s.registry, "TempUpper1", 77);
        SetDword(s.registry, "FanDivisor0", 3);
        StartUpThrough(*s, last);
    }
    test::SimSystem s;
};

struct StepEffect {
    StartUpStep step;
    const char* name;
    bool (*done)(System& s);
};

const StepEffect kEffects[] = {
    {StartUpStep::BoardPreparation, "BoardPreparation",
     [](System& s) { return s.settings.MotherboardType == 5; }},
    {StartUpStep::Processor, "Processor", [](System& s) { return s.cpu.CpuSignature == 0x612; }},
    {StartUpStep::SmbusHost, "SmbusHost", [](System& s) { return s.smbusHost.present; }},
    {StartUpStep::Chip, "Chip", [](System& s) { return s.chip.ChipId != 0; }},
    {StartUpStep::AddOnSensors, "AddOnSensors", [](System& s) { return s.addOns.Lm75Mask != 0; }},
    // The language's unit: nothing before the defaults sets one.
    {StartUpStep::Defaults, "Defaults", [](System& s) { return s.settings.TempUnits != 0; }},
    {StartUpStep::Settings, "Settings", [](System& s) { return s.settings.TempUpper[1] == 77; }},
    // The divisor as the chip's register now holds it.
    {StartUpStep::SettingsIntoChip, "SettingsIntoChip",
     [](System& s) {
         ReadFanDivisors(s);
         return s.selections.fanDiv[0] == 8;
     }},
    {StartUpStep::Limits, "Limits", [](System& s) { return s.readings.tempWarn[1] == 77; }},
    {StartUpStep::Logs, "Logs",
     [](System& s) { return s.logs.eventLog != nullptr && s.logs.historyLog != nullptr; }},
};

class StartUpSequence : public ::testing::TestWithParam<StepEffect> {};

TEST_P(StartUpSequence, StopsAfterTheStepItIsToldAndHasDoneEveryOneBefore) {
    test::ScopedWorkDir dir;  // the logs are opened in the working directory
    const StartUpStep last = GetParam().step;
    Started started(last);
    for (const StepEffect& e : kEffects)
        EXPECT_EQ(e.done(*started.s), e.step <= last) << e.name;
}

INSTANTIATE_TEST_SUITE_P(Steps, StartUpSequence, ::testing::ValuesIn(kEffects), test::CaseName());

// The steps from one point on: what a caller does that has something of its own to
// do between two steps.
TEST(StartUpSequence, RunsARangeOfStepsOnly) {
    test::ScopedWorkDir dir;
    Started started(StartUpStep::Chip);
    RunStartUpSteps(*started.s, StartUpStep::Settings, StartUpStep::Settings);
    EXPECT_EQ(started.s->settings.TempUpper[1], 77);
    EXPECT_EQ(started.s->addOns.Lm75Mask, 0);       // the add-on sensors were not scanned
    EXPECT_EQ(started.s->readings.tempWarn[1], 0);  // nor the limits applied
}

// -nosmbus keeps the start-up off the SMBus: no host, so no sensor behind it.
TEST(StartUpSequence, NoSmbusLeavesTheHostAndItsSensorsAbsent) {
    test::SimSystem s(std::string(KELVORA_TEST_DIR) + "/boards/info/chip_and_lm75.json");
    s->noSmbus = true;
    StartUpThrough(*s, StartUpStep::AddOnSensors);
    EXPECT_FALSE(s->smbusHost.present);
    EXPECT_EQ(s->addOns.Lm75Mask, 0);
    EXPECT_NE(s->chip.ChipId, 0);  // the chip in the south bridge is found all the same
}

// The SMBus host step with -nosmbus reads no PCI register at all and creates no lock.
TEST(StartUpSequence, NoSmbusReadsNoPciRegister) {
    test::SimSystem s(std::string(KELVORA_TEST_DIR) + "/boards/smbus/piix4_82371eb.json");
    test::RecordingMutexFactory mutexes;
    s->platform.mutexes = &mutexes;
    s->noSmbus = true;
    s.machine->ports.ResetCounters();

    RunStartUpSteps(*s, StartUpStep::SmbusHost, StartUpStep::SmbusHost);

    EXPECT_EQ(s.machine->ports.Counters().reads, 0u);
    EXPECT_EQ(s.machine->ports.Counters().writes, 0u);
    EXPECT_EQ(s->smbusHost.code, 0);
    EXPECT_FALSE(s->smbusHost.present);
    EXPECT_EQ(s->smbusHost.base, 0xFFF8);
    EXPECT_TRUE(mutexes.log.created.empty());
}

// A source that found its own inputs: the start-up probes nothing through the ports (the
// board's chip and SMBus sensors stay unfound), and the defaults come from the source's
// channels and a first reading of them, then go to the registry as a chip's do.
TEST(StartUpSequence, ASourceOfItsOwnTouchesNoPortAndTakesItsChannelsAsDefaults) {
    test::SimSystem s(std::string(KELVORA_TEST_DIR) + "/boards/info/chip_and_lm75.json");
    s->source = std::make_unique<test::FakeChannelSource>();
    s.machine->ports.ResetCounters();

    StartUpThrough(*s, StartUpStep::Limits);

    EXPECT_EQ(s.machine->ports.Counters().reads, 0u);
    EXPECT_EQ(s.machine->ports.Counters().writes, 0u);
    EXPECT_EQ(s->chip.ChipId, 0);
    EXPECT_FALSE(s->smbusHost.present);
    EXPECT_EQ(s->addOns.Lm75Mask, 0);
    const Settings& st = s->settings;
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        EXPECT_EQ(st.CheckVolt[ch], 0) << ch;  // the source has no voltage
    EXPECT_EQ(st.CheckTemp[0], 1);
    EXPECT_EQ(st.CheckTemp[1], 1);
    EXPECT_EQ(st.CheckTemp[2], 0);
    EXPECT_EQ(st.TempStatusIcon[1], 1);
    EXPECT_EQ(st.CheckFan[0], 1);
    EXPECT_EQ(st.FanNominal[0], 2400);  // its first reading: no alarm at a fan's own speed
    EXPECT_EQ(st.CheckFan[1], 0);
    EXPECT_EQ(st.TempUpper[1], 60);  // the limits are the program's own defaults
    EXPECT_EQ(st.TempCritical[1], 65);
    EXPECT_EQ(s->readings.fanWarnBelow[0], 1680);
    const auto stored = s.registry.values.find("FanNominal0");
    ASSERT_NE(stored, s.registry.values.end());
    EXPECT_EQ(stored->second.data, (std::vector<uint8_t>{0x60, 0x09, 0, 0}));
}

// What the registry holds stands over the source's defaults, as over a chip's; a
// channel the source lacks is not checked whatever the registry says.
TEST(StartUpSequence, ASourceOfItsOwnKeepsTheStoredSettings) {
    test::SimSystem s(std::string(KELVORA_TEST_DIR) + "/boards/info/chip_and_lm75.json");
    s->source = std::make_unique<test::FakeChannelSource>();
    SetDword(s.registry, "CheckTemp1", 0);
    SetDword(s.registry, "FanNominal0", 3000);
    SetDword(s.registry, "CheckFan2", 1);
    SetDword(s.registry, "CheckVolt3", 1);

    StartUpThrough(*s, StartUpStep::Limits);

    EXPECT_EQ(s->settings.CheckTemp[1], 0);
    EXPECT_EQ(s->settings.FanNominal[0], 3000);
    EXPECT_EQ(s->settings.CheckFan[2], 0);
    EXPECT_EQ(s->settings.CheckVolt[3], 0);
}

}  // namespace
}  // namespace kelvora
