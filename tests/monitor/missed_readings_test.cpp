// Cycles that read nothing (a bus lock another program holds past its wait): the
// monitor never tests readings it did not take. The readings of before stand for two
// such cycles; before the run's first reading and after those two, every channel is
// not read: absent values, no alarm, settings untouched. The sixth such cycle in a row
// is said once on the warnings output and in the event log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/monitor_cycle.h"
#include "monitor/reading_age.h"
#include "monitor/refresh.h"
#include "platform/text_output.h"
#include "support/allocation_counter.h"
#include "support/fake_channel_source.h"
#include "support/monitor_rig.h"
#include "support/temp_dir.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

class RecordingOutput : public TextOutput {
  public:
    void Write(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

constexpr char kToldLine[] = "kelvora: no reading for 6 cycles";
constexpr char kToldNote[] = "  No reading for 6 cycles";
constexpr char kBackLine[] = "kelvora: the channels are read again";
constexpr char kBackNote[] = "  Readings again";

// The monitor on a board with no chip, reading nine voltages, two temperatures and a
// fan from the fake source; every channel checked, the critical action a suspend, the
// event log kept.
struct MissedRig {
    MissedRig() {
        auto owned = std::make_unique<test::FakeChannelSource>();
        source = owned.get();
        source->volts = kVoltChannelCount;
        rig.s.source = std::move(owned);
        rig.s.platform.warnings = &said;
        Settings& st = rig.s.settings;
        st.TempOffset[0] = 0;
        st.TempOffset[1] = 2;
        st.TempUpper[1] = 70;
        st.TempCritical[1] = 85;
        st.CheckTemp[0] = st.CheckTemp[1] = 1;
        st.CheckFan[0] = 1;
        st.FanNominal[0] = 2000;
        for (int& c : st.CheckVolt)
            c = 1;
        st.SuspendCritical = 1;
        st.Log[0] = 1;
        ApplyLimits(rig.s);
        OpenEventLog(rig.s, 0);
    }
    void Cycle() { MonitorCycle(rig.s, CycleWindow::Hidden, true); }
    void Cycles(int n) {
        for (int i = 0; i < n; ++i)
            Cycle();
    }
    bool AllUnread() const {
        const UnreadChannels& u = rig.s.readings.unread;
        bool all = u.temp[0] && u.temp[1] && u.fan[0];
        for (bool v : u.volt)
            all = all && v;
        return all;
    }
    bool NoneUnread() const {
        const UnreadChannels& u = rig.s.readings.unread;
        bool none = !u.temp[0] && !u.temp[1] && !u.fan[0];
        for (bool v : u.volt)
            none = none && !v;
        return none;
    }
    std::string EventLog() const { return test::ReadText("KelvoraEventLog.txt"); }
    int ToldLines(const char* line) const {
        int n = 0;
        for (const std::string& l : said.lines)
            n += l.rfind(line, 0) == 0 ? 1 : 0;
        return n;
    }

    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    RecordingOutput said;
    test::FakeChannelSource* source = nullptr;
};

// Held from the start: the readings of before are the empty ones (every voltage and the
// fan 0, critical on every checked channel). None of it is tested: no warning, no
// critical count, no suspend, however long the lock is held; every setting stays.
TEST(MissedReadings, ALockHeldFromTheStartRaisesNothing) {
    MissedRig r;
    r.source->refuse = true;
    r.Cycles(10);
    const AlarmState& a = r.rig.s.alarm;
    EXPECT_TRUE(r.AllUnread());
    EXPECT_FALSE(a.anyWarning);
    EXPECT_FALSE(a.anyCritical);
    EXPECT_EQ(a.criticalCount, 0);
    EXPECT_EQ(a.warningCount, 0);
    EXPECT_EQ(r.rig.m.power.suspendRequests, 0);
    EXPECT_EQ(r.rig.trace.Count("critical action"), 0);
    EXPECT_EQ(r.rig.s.readings.fan[0], 0);
    EXPECT_EQ(r.rig.s.readings.volt[3], ChannelAbsent);
    EXPECT_EQ(r.rig.s.readings.temp[1], 2.0) << "the offset alone, as an absent channel";
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        EXPECT_EQ(r.rig.s.settings.CheckVolt[ch], 1) << ch;
    EXPECT_EQ(r.rig.s.settings.CheckFan[0], 1);
    EXPECT_EQ(r.rig.s.settings.CheckTemp[1], 1);
}

// The first cycle tries a few times for a first reading before it gives up; the later
// cycles try once each.
TEST(MissedReadings, TheFirstCycleTriesAgainForAFirstReading) {
    MissedRig r;
    r.source->refusedTries = kFirstReadingTries - 1;
    r.Cycle();
    EXPECT_EQ(r.source->cycles, kFirstReadingTries);
    EXPECT_TRUE(r.NoneUnread());
    EXPECT_EQ(r.rig.s.readings.temp[1], 47.0);
    EXPECT_EQ(r.rig.s.readings.fan[0], 2400);

    MissedRig never;
    never.source->refuse = true;
    never.Cycle();
    EXPECT_EQ(never.source->cycles, kFirstReadingTries) << "the tries are bounded";
    never.Cycle();
    EXPECT_EQ(never.source->cycles, kFirstReadingTries + 1);
    EXPECT_TRUE(never.AllUnread());
}

// Taken mid-run with the CPU past its critical limit and the fan stopped: the last
// readings stand for two cycles, and then the channels are not read, raising nothing,
// until a cycle reads again.
TEST(MissedReadings, ReadingsOlderThanTwoCyclesAreNotRead) {
    MissedRig r;
    r.Cycle();
    ASSERT_TRUE(r.NoneUnread());
    r.source->refuse = true;
    r.source->cpuCelsius = 20.0;  // what the board does meanwhile, unseen
    for (int missed = 1; missed <= kReadingLifeCycles; ++missed) {
        r.Cycle();
        EXPECT_TRUE(r.NoneUnread()) << missed;
        EXPECT_EQ(r.rig.s.readings.temp[1], 47.0) << missed;
    }
    r.Cycle();
    EXPECT_TRUE(r.AllUnread());
    EXPECT_FALSE(r.rig.s.alarm.anyWarning);
    EXPECT_EQ(r.source->cycles, 1 + kReadingLifeCycles + 1) << "one try a cycle";
    r.source->refuse = false;
    r.Cycle();
    EXPECT_TRUE(r.NoneUnread());
    EXPECT_EQ(r.rig.s.readings.temp[1], 22.0);
}

// An old critical reading is not acted on once it is too old: the critical count ends.
TEST(MissedReadings, AnOldCriticalReadingEndsItsCount) {
    MissedRig r;
    r.source->cpuCelsius = 95.0;
    r.Cycle();
    ASSERT_TRUE(r.rig.s.alarm.tempInCritical[1]);
    r.source->refuse = true;
    r.Cycles(kReadingLifeCycles);
    EXPECT_EQ(r.rig.s.alarm.criticalCount, 1 + kReadingLifeCycles);
    r.Cycles(10);
    EXPECT_FALSE(r.rig.s.alarm.anyCritical);
    EXPECT_EQ(r.rig.s.alarm.criticalCount, 0);
    EXPECT_EQ(r.rig.m.power.suspendRequests, 0);
}

// The sixth cycle in a row without a reading is said once, on the warnings output and
// in the event log; a reading after it is said too, and a new run of missed cycles
// is said anew. Fewer than six are not said.
TEST(MissedReadings, SixCyclesWithoutAReadingAreSaidOnce) {
    MissedRig r;
    r.Cycle();
    r.source->refuse = true;
    r.Cycles(kMissedCyclesTold - 1);
    EXPECT_TRUE(r.said.lines.empty());
    EXPECT_EQ(Count(r.EventLog(), kToldNote), 0);
    r.Cycle();
    EXPECT_EQ(r.ToldLines(kToldLine), 1);
    EXPECT_EQ(Count(r.EventLog(), kToldNote), 1);
    r.Cycles(20);
    EXPECT_EQ(r.said.lines.size(), 1u);
    EXPECT_EQ(Count(r.EventLog(), kToldNote), 1);
    r.source->refuse = false;
    r.Cycles(3);
    EXPECT_EQ(r.ToldLines(kBackLine), 1);
    EXPECT_EQ(Count(r.EventLog(), kBackNote), 1);
    r.source->refuse = true;
    r.Cycles(kMissedCyclesTold - 1);
    r.source->refuse = false;
    r.Cycle();
    EXPECT_EQ(r.said.lines.size(), 2u) << "five missed cycles are not said";
    r.source->refuse = true;
    r.Cycles(kMissedCyclesTold);
    EXPECT_EQ(r.ToldLines(kToldLine), 2);
    EXPECT_EQ(Count(r.EventLog(), kToldNote), 2);
}

// The event log's entry of its own: the time stamp line, the note indented as a
// channel's line, an empty line; with the event log off, nothing is written to it.
TEST(MissedReadings, TheNoteIsAnEntryOfTheEventLog) {
    MissedRig r;
    r.source->refuse = true;
    r.Cycles(kMissedCyclesTold);
    const std::string log = r.EventLog();
    const size_t at = log.find(kToldNote);
    ASSERT_NE(at, std::string::npos) << log;
    const size_t stamp = log.rfind('\n', at - 2) + 1;
    EXPECT_EQ(log.substr(stamp, at - stamp), "2001-01-01 00:00:00\n") << log;
    EXPECT_EQ(log.substr(log.find('\n', at)), "\n\n") << log;

    MissedRig off;
    off.rig.s.settings.Log[0] = 0;
    off.source->refuse = true;
    off.Cycles(kMissedCyclesTold);
    EXPECT_EQ(Count(off.EventLog(), kToldNote), 0);
    EXPECT_EQ(off.ToldLines(kToldLine), 1);
}

// A cycle without a reading allocates nothing, the not-read channels included.
TEST(MissedReadings, MissedCyclesAllocateNothing) {
    MissedRig r;
    r.Cycle();
    r.source->refuse = true;
    r.rig.s.settings.Log[0] = 0;
    r.rig.s.platform.trace = nullptr;
    test::AllocationCounter c;
    r.Cycles(kMissedCyclesTold - 1);
    EXPECT_EQ(c.Count(), 0u);
    EXPECT_TRUE(r.AllUnread());
}

}  // namespace
}  // namespace kelvora
