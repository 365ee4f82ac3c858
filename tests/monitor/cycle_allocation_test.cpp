// A minute of monitoring through a warning and a critical episode allocates nothing.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"
#include "support/monitor_rig.h"
#include "support/work_dir.h"

namespace {

int* volatile g_sink = nullptr;  // keeps the probe allocation from being elided

}  // namespace

namespace kelvora {
namespace {

TEST(CycleAllocation, CounterSeesAnAllocation) {
    test::AllocationCounter c;
    g_sink = new int(1);
    EXPECT_EQ(c.Count(), 1u);
    delete g_sink;
}

TEST(CycleAllocation, CyclesTicksAndActionsAllocateNothing) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.s.platform.trace = nullptr;  // tracing is for people, not for the hot path
    rig.m.speaker.SetTrace(nullptr);
    rig.m.speaker.record = false;
    Settings& st = rig.s.settings;
    st.Log[0] = st.Log[1] = 1;
    st.LogInterval = 0;
    st.LogIntervalSec = 1;
    st.WarningTop = st.WarningBeep = st.WarningBlink = 1;
    st.TempStatusIcon[0] = 1;
    st.SuspendCritical = -1;  // critical lines, no power request
    st.CheckFan[0] = 1;
    rig.s.settings.TempOffset[0] = 70;
    rig.Start();
    rig.RunTo(10);  // the streams have their buffers now
    const long eventBytes = std::ftell(rig.s.logs.eventLog.get());
    const long historyBytes = std::ftell(rig.s.logs.historyLog.get());
    long allocations = 0;
    {
        test::AllocationCounter c;
        rig.RunTo(70);
        allocations = static_cast<long>(c.Count());
    }
    EXPECT_EQ(allocations, 0);
    // The minute really was critical, with entries and records written.
    EXPECT_GE(rig.s.alarm.criticalCount, 13);
    EXPECT_GT(std::ftell(rig.s.logs.eventLog.get()), eventBytes);
    EXPECT_GT(std::ftell(rig.s.logs.historyLog.get()), historyBytes);
}

}  // namespace
}  // namespace kelvora
