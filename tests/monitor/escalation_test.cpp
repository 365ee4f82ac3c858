// Warning and critical escalation over timer-driven cycles on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monitor/monitor_cycle.h"
#include "support/monitor_rig.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

using test::MonitorRig;

// kHot lies above both limits, so a hot cycle is a warning cycle too: four of them leave
// warningCount at 4, as the unchecked-channel test below relies on.
constexpr double kNormal = 40, kWarm = 55, kHot = 65;  // warning above 50, critical above 60

// One row of the table: the settings are applied to a fresh rig, the temperatures are fed one per
// cycle, and the totals are compared when the last cycle is done.
struct EscalationCase {
    const char* name;
    std::function<void(Settings&)> settings;
    std::vector<double> cycles;      // temperature of each timer cycle after the first
    // Left empty, the counts are not compared at all; it does not mean that they stayed at 0.
    std::vector<int> warningCounts;  // after each of those cycles
    // What the cycles did, counted; a row names what happened at all.
    int opens = 0, warningRuns = 0, criticalRuns = 0, entries = 0, suspends = 0, powerOffs = 0;
};

std::vector<double> Repeat(double v, int n) {
    return std::vector<double>(n, v);
}
// Takes its first list by value and appends to that copy. Ten warm cycles joined with one normal
// give eleven temperatures, so such a row needs eleven warning counts.
std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Turns on the window, the program and the event log together. They act from a warning count of 2,
// so the counts 1, 2, 3 give one opening, one program run and two entries.
void AllWarningActions(Settings& st) {
    st.WarningTop = 1;
    st.WarningExec = 1;
    std::strcpy(st.WarningExecPath, "/opt/warn");
    st.Log[0] = 1;
}

// Adds nothing to the parameter. The plain TESTs below share only its name: googletest runs the
// table's rows under Cycles/Escalation.
class Escalation : public ::testing::TestWithParam<EscalationCase> {};

TEST_P(Escalation, ActsAsTheCountsSay) {
    const EscalationCase& c = GetParam();
    // Declared before the rig and so destroyed after it: the directory outlasts the rig's log
    // streams.
    test::ScopedWorkDir dir;
    MonitorRig rig;
    // An accepted power-off ends the simulated run, so a row that goes on past the seventh hot
    // cycle needs the refusal.
    rig.m.power.refusePowerOff = true;
    c.settings(rig.s.settings);
    rig.Start();
    std::vector<int> counts;
    for (double t : c.cycles) {
        // The count is taken after each cycle, not just at the end, so a reset in the middle of a
        // row shows at its own position.
        rig.NextCycle(t);
        counts.push_back(rig.s.alarm.warningCount);
    }
    if (!c.warningCounts.empty()) {
        EXPECT_EQ(counts, c.warningCounts);
    }
    // Both programs land in this one list, so they are told apart by path; a row that sets neither
    // path expects 0 for both.
    const auto& runs = rig.m.launcher.runs;
    EXPECT_EQ(rig.frontEnd.opens, c.opens);
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "/opt/warn"), c.warningRuns);
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "/opt/crit"), c.criticalRuns);
    EXPECT_EQ(rig.trace.Count("warning action event entry"), c.entries);
    EXPECT_EQ(rig.m.power.suspendRequests, c.suspends);
    EXPECT_EQ(rig.m.power.powerOffRequests, c.powerOffs);
}

// A total that a row leaves out stays 0 and is still checked, so each row also says what must not
// happen. In ProgramOncePerEpisode the counts reach 2, 3 and then 2 again: three entries, and one
// program run for each of the two episodes, but a single opening of the window.
INSTANTIATE_TEST_SUITE_P(
    Cycles, Escalation,
    ::testing::Values(EscalationCase{.name = "OneCycleWarningDoesNothing",
                                     .settings = AllWarningActions,
                                     .cycles = {kNormal, kWarm, kNormal, kNormal},
                                     .warningCounts = {0, 1, 0, 0}},
                      EscalationCase{.name = "LastingWarningActsFromTheSecondCycle",
                                     .settings = AllWarningActions,
                                     .cycles = Join(Repeat(kWarm, 10), {kNormal}),
                                     .warningCounts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0},
                                     .opens = 1,
                                     .warningRuns = 1,
                                     .entries = 9},
                      EscalationCase{.name = "ProgramOncePerEpisode",
                                     .settings = AllWarningActions,
                                     .cycles = {kWarm, kWarm, kWarm, kNormal, kWarm, kWarm},
                                     .warningCounts = {1, 2, 3, 0, 1, 2},
                                     .opens = 1,
                                     .warningRuns = 2,
                                     .entries = 3},
                      EscalationCase{.name = "MainWindowNotOpenedWithoutWarningTop",
                                     .settings = [](Settings& st) { st.Log[0] = 1; },
                                     .cycles = Repeat(kWarm, 4),
                                     .warningCounts = {1, 2, 3, 4},
                                     .entries = 3},
                      EscalationCase{.name = "CriticalActsFromTheSeventhCycle",
                                     .settings =
                                         [](Settings& st) {
                                             // Six hot cycles stop one short of the action:
                                             // neither the program nor the shutdown may have been
                                             // asked for, though both are set.
                                             st.SuspendCritical = 2;
                                             st.CriticalExec = 1;
                                             std::strcpy(st.CriticalExecPath, "/opt/crit");
                                         },
                                     .cycles = Repeat(kHot, 6),
                                     .warningCounts = {}},
                      EscalationCase{.name = "ShutdownRepeatsEveryCycleItIsRefused",
                                     .settings =
                                         [](Settings& st) {
                                             // The same settings for nine cycles: the seventh,
                                             // eighth and ninth each ask for the shutdown, which
                                             // makes three requests, while the program runs on the
                                             // seventh alone.
                                             st.SuspendCritical = 2;
                                             st.CriticalExec = 1;
                                             std::strcpy(st.CriticalExecPath, "/opt/crit");
                                         },
                                     .cycles = Repeat(kHot, 9),
                                     .warningCounts = {},
                                     .criticalRuns = 1,
                                     .powerOffs = 3},
                      EscalationCase{.name = "DoNothingNeverRunsTheCriticalProgram",
                                     .settings =
                                         [](Settings& st) {
                                             // The program is enabled and has a path, so only the
                                             // 0 here keeps it from running, even at twenty
                                             // cycles.
                                             st.SuspendCritical = 0;
                                             st.CriticalExec = 1;
                                             std::strcpy(st.CriticalExecPath, "/opt/crit");
                                         },
                                     .cycles = Repeat(kHot, 20),
                                     .warningCounts = {}},
                      EscalationCase{.name = "SuspendRestartsTheCount",
                                     .settings = [](Settings& st) { st.SuspendCritical = 1; },
                                     .cycles = Repeat(kHot, 20),
                                     .warningCounts = {},
                                     .suspends = 2}),
    test::CaseName());

TEST(Escalation, DoNothingLetsTheCriticalCountGrow) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    // The event log is on so that the missing "Critical" at the end tells something; with it off,
    // the text could not be there anyway.
    rig.s.settings.Log[0] = 1;
    rig.Start();
    for (int i = 0; i < 30; ++i)
        rig.NextCycle(kHot);
    // No action resets the count, so it equals the number of hot cycles; Start() has added none of
    // its own.
    EXPECT_EQ(rig.s.alarm.criticalCount, 30);
    EXPECT_EQ(rig.trace.Count("critical action"), 0);
    EXPECT_EQ(test::ReadText("KelvoraEventLog.txt").find("Critical"), std::string::npos);
}

// The seventh cycle suspends and puts the count back to 0, so the next suspend takes seven more:
// six leave the count at 6 and the requests at 1. By the same rule the table's twenty cycles
// suspend at 7 and 14, twice in all.
TEST(Escalation, SuspendSleepsTheMachineAndCountsAfresh) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    rig.s.settings.SuspendCritical = 1;
    rig.Start();
    for (int i = 0; i < 7; ++i)
        rig.NextCycle(kHot);
    EXPECT_EQ(rig.m.power.suspendRequests, 1);
    EXPECT_EQ(rig.s.alarm.criticalCount, 0);
    // Slept for the board's ten seconds: local time moved on, the timers did not.
    EXPECT_EQ(rig.m.clock.ElapsedMs() - rig.m.clock.MonotonicMs(), 10000);
    EXPECT_EQ(rig.trace.Count("suspend"), 1);
    EXPECT_EQ(rig.trace.Count("resume"), 1);
    for (int i = 0; i < 6; ++i)
        rig.NextCycle(kHot);
    EXPECT_EQ(rig.s.alarm.criticalCount, 6);
    EXPECT_EQ(rig.m.power.suspendRequests, 1);
    rig.NextCycle(kHot);
    EXPECT_EQ(rig.m.power.suspendRequests, 2);
}

// Evaluations between the cycles (the main window's clicks, the closed property
// sheet) re-test the channels but count no cycle: six of them after the sixth cycle
// bring the shutdown no nearer, and the seventh cycle still brings it.
TEST(Escalation, EvaluationsBetweenCyclesNeitherCountNorAct) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    // Without the refusal the seventh cycle would end the run, and the later evaluation and the
    // eighth cycle could not show who repeats the request.
    rig.m.power.refusePowerOff = true;
    rig.s.settings.SuspendCritical = 2;
    rig.s.settings.CriticalExec = 1;
    std::strcpy(rig.s.settings.CriticalExecPath, "/opt/crit");
    rig.Start();
    for (int i = 0; i < 6; ++i)
        rig.NextCycle(kHot);
    ASSERT_EQ(rig.s.alarm.criticalCount, 6);
    rig.frontEnd.mainOpen = true;
    for (int i = 0; i < 3; ++i) {
        // The last argument is false for an evaluation and true for a timer cycle. Were these six
        // counted, the count would stand at 12, well past the seventh.
        MonitorCycle(rig.s, CycleWindow::Main, false);    // a click in the main window
        MonitorCycle(rig.s, CycleWindow::Hidden, false);  // the property sheet closed
    }
    EXPECT_EQ(rig.s.alarm.criticalCount, 6);
    EXPECT_EQ(rig.m.power.powerOffRequests, 0);
    EXPECT_TRUE(rig.m.launcher.runs.empty());
    EXPECT_EQ(rig.trace.Count("warning action"), 0);
    rig.NextCycle(kHot);
    EXPECT_EQ(rig.s.alarm.criticalCount, 7);
    EXPECT_EQ(rig.m.power.powerOffRequests, 1);
    // Comparing the whole list also proves that the program ran just once.
    EXPECT_EQ(rig.m.launcher.runs, std::vector<std::string>{"/opt/crit"});
    // Refused, the shutdown is asked again by the next cycle, not by an evaluation.
    MonitorCycle(rig.s, CycleWindow::Main, false);
    EXPECT_EQ(rig.m.power.powerOffRequests, 1);
    rig.NextCycle(kHot);
    EXPECT_EQ(rig.m.power.powerOffRequests, 2);
}

// An evaluation that no longer finds the condition (the channel unchecked) ends it.
TEST(Escalation, AnEvaluationWithoutTheConditionEndsIt) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    rig.Start();
    // Four cycles stay below the seventh, so no critical action can have reset a count before the
    // evaluation does.
    for (int i = 0; i < 4; ++i)
        rig.NextCycle(kHot);
    ASSERT_EQ(rig.s.alarm.warningCount, 4);
    rig.s.settings.CheckTemp[0] = 0;
    // An evaluation never raises a count but may clear it: both go to 0 at once, without waiting
    // for the next timer cycle.
    MonitorCycle(rig.s, CycleWindow::Main, false);
    EXPECT_EQ(rig.s.alarm.warningCount, 0);
    EXPECT_EQ(rig.s.alarm.criticalCount, 0);
    EXPECT_FALSE(rig.s.alarm.tempInWarning[0]);
}

TEST(Escalation, ShutdownAsksForThePrivilegeOnlyOnTheNtFamily) {
    // Each version gets a rig of its own, so the counts start at 0. Eight hot cycles ask for the
    // shutdown twice, at the seventh and the eighth; with major version 5 each request brings a
    // privilege request, with 0 none does.
    for (int32_t major : {0, 5}) {
        test::ScopedWorkDir dir;
        MonitorRig rig;
        rig.m.power.refusePowerOff = true;
        rig.s.hw.NtMajorVersion = major;
        rig.s.settings.SuspendCritical = 2;
        rig.Start();
        for (int i = 0; i < 8; ++i)
            rig.NextCycle(kHot);
        EXPECT_EQ(rig.m.power.powerOffRequests, 2) << major;
        EXPECT_EQ(rig.m.power.privilegeRequests, major != 0 ? 2 : 0) << major;
    }
}

TEST(Escalation, AnAcceptedPowerOffEndsTheSimulatedRun) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    rig.s.settings.SuspendCritical = 2;
    rig.Start();
    // The rig accepts the power-off here, so the seventh cycle must be the last one: the loop is
    // quitting after it.
    for (int i = 0; i < 7; ++i)
        rig.NextCycle(kHot);
    EXPECT_TRUE(rig.m.power.poweredOff);
    EXPECT_TRUE(rig.loop.Quitting());
    EXPECT_EQ(rig.trace.Count("machine powered off"), 1);
}

// The launcher gets the stored path as it is; the trace, for people, shows it in UTF-8.
TEST(Escalation, ProgramPathIsTracedInUtf8) {
    test::ScopedWorkDir dir;
    MonitorRig rig;
    AllWarningActions(rig.s.settings);
    // Must follow AllWarningActions, which writes a path of its own. Byte 80 is the telling one:
    // it is the euro sign in Windows-1252 but a control character in Latin-1, so the trace line
    // below holds only for the former.
    std::strcpy(rig.s.settings.WarningExecPath, "/opt/\xE9t\xE9\x80");
    rig.Start();
    rig.NextCycle(kWarm);
    // The second warm cycle is needed, as the program does not run at a warning count of 1.
    rig.NextCycle(kWarm);
    EXPECT_EQ(rig.m.launcher.runs, std::vector<std::string>{"/opt/\xE9t\xE9\x80"});
    EXPECT_EQ(rig.trace.Count("program run \"/opt/\u00E9t\u00E9\u20AC\""), 1);
}

}  // namespace
}  // namespace kelvora
