/*
 * Checks a board's timeline from its JSON text to its effect on a running monitor. The first tests
 * load boards and look at the error text or at the sorted entries; the later ones put entries
 * straight into a machine, start the rig and run its time forward, looking at the chip, the alarm
 * state and the timers between steps.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sim/board_file.h"
#include "sim/board_reader.h"
#include "sim/chips/chip_model.h"
#include "support/monitor_rig.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

struct BadTimeline {
    const char* name;
    const char* board;
    // Text that must occur somewhere in the error, not the whole of it; some cases ask only for
    // the key or the file name.
    const char* message;
};

class TimelineErrors : public ::testing::TestWithParam<BadTimeline> {};

TEST_P(TimelineErrors, NameThePlaceAndTheFault) {
    try {
        sim::LoadBoardText(GetParam().board, "t.json");
        FAIL() << "accepted";
    } catch (const sim::BoardError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, TimelineErrors,
    ::testing::Values(
        BadTimeline{"UnknownDevice",
                    R"({"timeline": [{"at": 5, "device": "mon", "inputs": {"temp1": 70}}]})",
                    "no chip with \"id\": \"mon\""},
        BadTimeline{"UnknownEvent", R"({"timeline": [{"at": 5, "event": "hibernate"}]})",
                    "an event is \"suspend\" or \"resume\""},
        BadTimeline{"NegativeTime", R"({"timeline": [{"at": -1, "event": "suspend"}]})", "t.json"},
        BadTimeline{"UnknownKeyInAnEvent",
                    R"({"timeline": [{"at": 5, "event": "suspend", "speed": 1}]})", "speed"},
        BadTimeline{"SleepLengthNotANumber", R"({"suspend_seconds": "soon"})", "suspend_seconds"}),
    test::CaseName());

TEST(Timeline, EventsAreKeptInTimeOrderWithTheSleepLength) {
    auto m = sim::LoadBoardText(
        R"({"suspend_seconds": 3, "timeline": [{"at": 50, "event": "resume"},
                                              {"at": 20, "event": "suspend"}]})",
        "t.json");
    EXPECT_EQ(m->suspendSeconds, 3);
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(m->timeline.size(), 2u);
    // The board gives seconds and the entry holds milliseconds, so 20 becomes 20000; it comes
    // first although the board lists it second.
    EXPECT_EQ(m->timeline[0].atMs, 20000);
    EXPECT_EQ(m->timeline[0].kind, sim::TimelineEntry::Kind::Suspend);
    EXPECT_EQ(m->timeline[1].kind, sim::TimelineEntry::Kind::Resume);
}

// A chip that keeps what the timeline sets, knowing only "temp1" and registers
// below 0x40.
class KeepingChip : public sim::ChipModel {
  public:
    bool SetInput(const std::string& name, double value) override {
        if (name != "temp1")
            return false;
        inputs[name] = value;
        return true;
    }
    bool SetRegister(uint16_t reg, uint8_t value) override {
        if (reg >= 0x40)
            return false;
        registers[reg] = value;
        return true;
    }
    // Both maps start empty and gain an entry only when a change is accepted, so an empty map
    // shows that nothing has arrived yet.
    std::map<std::string, double> inputs;
    std::map<uint16_t, uint8_t> registers;
};

TEST(Timeline, ChangesReachTheChipAtTheirTime) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    // The machine owns the chip, so this reference is good for as long as the rig lives.
    KeepingChip& chip = rig.m.machine->Own(std::make_unique<KeepingChip>(), "mon");
    sim::TimelineEntry input;
    input.atMs = 7000;
    input.deviceId = "mon";
    // No loader resolves the id here, so the device pointer is filled in by hand beside it.
    input.device = &chip;
    input.input = "temp1";
    input.value = 71.5;
    // The copy keeps the device and its id; the kind set below makes it a register change,
    // whatever input name it still carries.
    sim::TimelineEntry reg = input;
    reg.atMs = 9000;
    reg.kind = sim::TimelineEntry::Kind::Register;
    reg.reg = 0x2B;
    reg.value = 0x40;
    // Direct assignment skips the loader's sorting, so the entries are given in time order.
    rig.m.machine->timeline = {input, reg};
    rig.Start();
    rig.RunTo(6.9);
    EXPECT_TRUE(chip.inputs.empty());
    rig.RunTo(8);
    // A missing key would be inserted as 0 and fail the comparison, so no separate check for
    // presence is needed.
    EXPECT_EQ(chip.inputs["temp1"], 71.5);
    EXPECT_TRUE(chip.registers.empty());
    // The change is due at exactly 9000 ms, so running to a time must include the events due at
    // that time.
    rig.RunTo(9);
    EXPECT_EQ(chip.registers[0x2B], 0x40);
    EXPECT_EQ(rig.trace.Count("timeline mon input temp1 = 71.5"), 1);
}

TEST(Timeline, ATimelineResumeRestartsMonitoringAndHoldsTheFans) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    sim::TimelineEntry resume;
    resume.atMs = 2500;
    resume.kind = sim::TimelineEntry::Kind::Resume;
    rig.m.machine->timeline = {resume};
    rig.Start();
    // Stops before either timer is due, so both still show the times set by the resume at 2500:
    // 5000 ms later for monitoring, 10000 ms later for the fan hold.
    rig.RunTo(3);
    EXPECT_TRUE(rig.s.alarm.fanHold);
    EXPECT_EQ(rig.loop.DueOf(kTimerMonitor), 7500);  // timer 1 restarted at the resume
    EXPECT_EQ(rig.loop.DueOf(kTimerFanHold), 12500);
}

}  // namespace
}  // namespace kelvora
