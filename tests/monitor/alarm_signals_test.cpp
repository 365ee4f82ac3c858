// The 200-ms rhythm of speaker and blink phase, and the fan hold after a resume.
#include <gtest/gtest.h>

#include <vector>

#include "monitor/monitor_cycle.h"
#include "support/monitor_rig.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

using test::MonitorRig;

struct RhythmCase {
    const char* name;
    int32_t beep;
    std::vector<sim::ToneChange> expected;
};

class SpeakerRhythm : public ::testing::TestWithParam<RhythmCase> {};

// A warning from the cycle at 5 s to the cycle at 15 s; back to normal at 20 s.
TEST_P(SpeakerRhythm, SoundsOnAlternateTicksUntilTheFirstTickAfterTheEpisode) {
    const RhythmCase& c = GetParam();
    test::ScopedWorkDir dir;
    MonitorRig rig;
    rig.s.settings.WarningBeep = c.beep;
    rig.Start();
    rig.NextCycle(55);  // 5 s: warningCount 1, no signal yet
    rig.NextCycle(55);  // 10 s: 2, the tick at 10 s starts the tone
    rig.NextCycle(55);  // 15 s
    rig.NextCycle(40);  // 20 s: 0
    rig.RunTo(21);
    EXPECT_FALSE(rig.s.alarm.blinkPhase);
    const auto& got = rig.m.speaker.changes;
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].atMs, c.expected[i].atMs) << i;
        EXPECT_EQ(got[i].frequency, c.expected[i].frequency) << i;
    }
}

std::vector<sim::ToneChange> Beeping() {
    // On at 10.0 s, 10.4 s ... 19.6 s, each for one tick. The tick at 20.0 s comes
    // after the cycle that ended the episode and finds the speaker already off.
    std::vector<sim::ToneChange> v;
    for (int64_t t = 10000; t < 20000; t += 400) {
        v.push_back({t, 1000});
        v.push_back({t + 200, 0});
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(Beep, SpeakerRhythm,
                         ::testing::Values(RhythmCase{"On", 1, Beeping()},
                                           RhythmCase{"Off", 0, {}}),
                         test::CaseName());

TEST(SpeakerRhythm, ToneIsTheOneKilohertzSquareWave) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    rig.s.settings.WarningBeep = 1;
    rig.Start();
    rig.NextCycle(55);
    rig.NextCycle(55);
    // Programmed as channel 2, mode 3, divisor 1193, gate and speaker bits set.
    EXPECT_EQ(rig.m.speaker.Sounding(), 1193182u / 1193u);
    EXPECT_EQ(rig.m.machine->ports.In8(0x61) & 0x03, 0x03);
}

TEST(SpeakerRhythm, BlinkPhaseTogglesWithoutBeepAndTheIconRedrawsEveryTick) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    rig.s.settings.WarningBlink = 1;
    rig.s.settings.TempStatusIcon[0] = 1;
    rig.s.settings.TempSwapInterval = 10;
    rig.Start();
    rig.NextCycle(55);
    rig.NextCycle(55);  // 10 s
    const int before = rig.frontEnd.redraws;
    rig.RunTo(11);  // five ticks, 10.2 s to 11.0 s
    EXPECT_EQ(rig.frontEnd.redraws - before, 5);
    EXPECT_TRUE(rig.m.speaker.changes.empty());
}

TEST(SpeakerRhythm, ExitSilencesTheSpeakerAndStopsTheTimers) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    rig.s.settings.WarningBeep = 1;
    rig.Start();
    rig.NextCycle(55);
    rig.NextCycle(55);  // the tick at 10.0 s has started the tone
    ASSERT_EQ(rig.m.speaker.Sounding(), 1000u);
    rig.window.OnCommand(kCommandExit);
    EXPECT_EQ(rig.m.speaker.Sounding(), 0u);
    EXPECT_TRUE(rig.loop.Quitting());
    EXPECT_EQ(rig.loop.ExitCode(), 0);
    for (int id : {kTimerMonitor, kTimerBlink, kTimerFanHold})
        EXPECT_FALSE(rig.loop.TimerRunning(id));
    EXPECT_TRUE(rig.frontEnd.trayRemoved);
}

class FanHold : public ::testing::Test {
  protected:
    void SetUp() override {
        rig.s.settings.CheckFan[0] = 1;
        rig.s.values.rpm[0] = 4000;
        rig.Start();
        rig.NextCycle(40);
        sim::TimelineEntry suspend;
        suspend.atMs = 12000;
        suspend.kind = sim::TimelineEntry::Kind::Suspend;
        rig.m.machine->timeline.push_back(suspend);
        rig.NextCycle(40);  // 10 s
        rig.RunTo(12.5);    // slept 10 s at 12 s; resumed
        ASSERT_TRUE(rig.s.alarm.fanHold);
        rig.s.values.rpm[0] = 0;  // the fan has stopped
    }
    test::ScopedWorkDir dir;
    MonitorRig rig;
};

TEST_F(FanHold, NoFanAlarmForTenSecondsAfterAResume) {
    rig.NextCycle(40);  // 5 s after the resume
    rig.NextCycle(40);  // 10 s after: the cycle runs before timer 3 ends the hold
    EXPECT_FALSE(rig.s.alarm.fanInWarning[0]);
    EXPECT_EQ(rig.s.alarm.warningCount, 0);
    rig.RunTo(static_cast<double>(rig.m.clock.MonotonicMs()) / 1000.0 + 0.1);
    EXPECT_FALSE(rig.s.alarm.fanHold);
    rig.NextCycle(40);
    EXPECT_TRUE(rig.s.alarm.fanInWarning[0]);
    EXPECT_EQ(rig.s.alarm.warningCount, 1);
}

TEST_F(FanHold, TheMainWindowEvaluatesTheFansDuringTheHold) {
    rig.NextCycle(40);  // the reading with the stopped fan, held
    EXPECT_FALSE(rig.s.alarm.fanInWarning[0]);
    // A closed main window has no handle: its evaluation is held like the others.
    MonitorCycle(rig.s, CycleWindow::Main, false);
    EXPECT_FALSE(rig.s.alarm.fanInWarning[0]);
    rig.frontEnd.mainOpen = true;
    MonitorCycle(rig.s, CycleWindow::Main, false);
    EXPECT_TRUE(rig.s.alarm.fanInWarning[0]);
    EXPECT_TRUE(rig.s.alarm.anyWarning);
    EXPECT_EQ(rig.s.alarm.warningCount, 0) << "an evaluation counts no cycle";
    // The hidden window's evaluation (property sheet closed) still holds the fans.
    MonitorCycle(rig.s, CycleWindow::Hidden, false);
    EXPECT_TRUE(rig.s.alarm.fanInWarning[0]);  // kept from the previous evaluation
    EXPECT_EQ(rig.s.alarm.warningCount, 0);
}

}  // namespace
}  // namespace kelvora
