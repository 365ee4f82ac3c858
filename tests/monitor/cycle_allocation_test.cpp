// Counts allocations while a flag is up: a minute of monitoring through a warning
// and a critical episode allocates nothing. The replacement operators serve every
// test of this program; they only count inside a Counting scope.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/monitor_rig.h"
#include "support/work_dir.h"

// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

int* volatile g_sink = nullptr;  // keeps the probe allocation from being elided
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

struct Counting {
    Counting() {
        g_allocations = 0;
        g_counting = true;
    }
    ~Counting() { g_counting = false; }
    long Allocations() const { return g_allocations.load(); }
};

}  // namespace

void* operator new(std::size_t size) {
    if (g_counting)
        ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace kelvora {
namespace {

TEST(CycleAllocation, CounterSeesAnAllocation) {
    Counting c;
    g_sink = new int(1);
    EXPECT_EQ(c.Allocations(), 1);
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
    const long eventBytes = std::ftell(rig.s.logs.eventLog);
    const long historyBytes = std::ftell(rig.s.logs.historyLog);
    long allocations = 0;
    {
        Counting c;
        rig.RunTo(70);
        allocations = c.Allocations();
    }
    EXPECT_EQ(allocations, 0);
    // The minute really was critical, with entries and records written.
    EXPECT_GE(rig.s.alarm.criticalCount, 13);
    EXPECT_GT(std::ftell(rig.s.logs.eventLog), eventBytes);
    EXPECT_GT(std::ftell(rig.s.logs.historyLog), historyBytes);
}

}  // namespace
}  // namespace kelvora
