/*
 * Checks what a history record holds and on which monitor cycles one is written. ArmHistoryLog
 * takes up the interval settings, OpenHistoryLog creates the file, and WriteHistoryRecord is then
 * called once a cycle and decides for itself whether a record is due. ArmHistoryLog is called
 * again after each change of the settings. A cycle stands for five seconds, so a minute is twelve
 * cycles. The timing tests see a record only as growth of the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "logs/log_files.h"
#include "monitor/refresh.h"
#include "sim/virtual_clock.h"
#include "support/fake_channel_source.h"
#include "support/sim_system.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

// The platform keeps a pointer to the clock member, so a fixture must stay where it was built.
// Members are destroyed in reverse order: the system goes first, while its clock and the directory
// holding its open logs still exist.
struct HistoryFixture {
    HistoryFixture() : sys("{}") {
        sys->platform.clock = &clock;
        Settings& st = sys->settings;
        st.TempUnits = 'C';
        st.Log[1] = 1;
        st.LogInterval = 10;
    }
    System& s() { return *sys; }
    // Flushes first, since a line still in the stream's buffer would be missed in the count.
    int Lines() {
        std::fflush(s().logs.historyLog.get());
        const std::string text = test::ReadText(kHistoryLogName);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    test::ScopedWorkDir dir;
    sim::VirtualClock clock{LocalTime{2001, 1, 1, 0, 0, 0}};
    test::SimSystem sys;
};

// An interval of 2 makes every second cycle due, so the five cycles give records at 0, 2 and 4,
// stamped 0, 10 and 20 seconds. The switch to Fahrenheit comes at cycle 3, which is not due, so
// only the last record shows it.
TEST(HistoryLog, HeaderAndRecordsMatchTheFixture) {
    HistoryFixture f;
    Settings& st = f.s().settings;
    std::strcpy(st.VoltLabel1, "Vtt");
    st.LogInterval = 0;
    st.LogIntervalSec = 2;
    Readings& r = f.s().readings;
    const double volt[9] = {1.5, 2.5, 2.49, 3.3, 5.02, 12.1, -5.0, -12.2, 3.05};
    const double temp[4] = {40.0, 35.5, 0.0, -10.25};
    const int32_t fan[3] = {4500, 0, 12000};  // five digits widen their column
    std::copy(volt, volt + 9, r.volt);
    std::copy(temp, temp + 4, r.temp);
    std::copy(fan, fan + 3, r.fan);
    ArmHistoryLog(f.s());
    OpenHistoryLog(f.s(), 0);
    for (int cycle = 0; cycle < 5; ++cycle) {
        f.clock.AdvanceTo(cycle * 5000);
        if (cycle == 3)
            st.TempUnits = 'F';  // later records only; the header stays
        WriteHistoryRecord(f.s());
    }
    // Nothing is flushed here, so the last record must have reached the file when
    // WriteHistoryRecord returned.
    EXPECT_EQ(test::ReadText(kHistoryLogName),
              test::ReadText(KELVORA_TEST_DIR "/fixtures/logs/history_three_records.txt"));
}

struct Change {
    int afterCycle;
    // One step of fifths is five seconds, a single cycle: 10 minutes wait 120 cycles, 1 fifth
    // waits one.
    int32_t minutes, fifths, enabled;  // LogInterval, LogIntervalSec, Log[1]
};

struct TimingCase {
    const char* name;
    int32_t minutes, fifths;
    std::vector<Change> changes;
    int cycles;
    // Cycle numbers count from 1, and the first cycle is due whatever the interval.
    std::vector<int> recordCycles;
};

class HistoryTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(HistoryTiming, RecordsFallOnTheExpectedCycles) {
    const TimingCase& c = GetParam();
    HistoryFixture f;
    Settings& st = f.s().settings;
    st.LogInterval = c.minutes;
    st.LogIntervalSec = c.fifths;
    ArmHistoryLog(f.s());
    OpenHistoryLog(f.s(), 0);
    std::vector<int> written;
    for (int cycle = 1; cycle <= c.cycles; ++cycle) {
        // The count before and after the call shows whether this cycle wrote a record.
        const int before = f.Lines();
        // The monitor cycle writes only while the history log is enabled.
        if (st.Log[1] != 0)
            WriteHistoryRecord(f.s());
        if (f.Lines() > before)
            written.push_back(cycle);
        // Changes apply after the cycle's own write, so one with afterCycle 37 is first felt at
        // cycle 38.
        for (const Change& ch : c.changes) {
            if (ch.afterCycle != cycle)
                continue;
            st.LogInterval = ch.minutes;
            st.LogIntervalSec = ch.fifths;
            st.Log[1] = ch.enabled;
            // Arming again keeps the time already waited. Shortened to 12 cycles after cycle 37,
            // the log has waited longer than that and writes at 38, then at 50 and 62. Lengthened
            // to 120 after cycle 7, it still counts from the record at 1 and writes at 121. Only
            // switching off and on starts afresh, with a record at the next cycle.
            ArmHistoryLog(f.s());  // the property sheet closed
        }
    }
    EXPECT_EQ(written, c.recordCycles);
}

// The extreme cases guard the arithmetic: INT32_MAX minutes are over 25 thousand million cycles,
// far beyond 32 bits, and a wrapped product could come due at once. A negative interval counts as
// already over, so each cycle writes. Going from the most negative to the largest after cycle 2
// therefore leaves the records at 1 and 2 only.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryTiming,
    ::testing::Values(TimingCase{.name = "DefaultTenMinutes",
                                 .minutes = 10,
                                 .fifths = 0,
                                 .changes = {},
                                 .cycles = 250,
                                 .recordCycles = {1, 121, 241}},
                      TimingCase{.name = "PeriodOneEveryCycle",
                                 .minutes = 0,
                                 .fifths = 1,
                                 .changes = {},
                                 .cycles = 3,
                                 .recordCycles = {1, 2, 3}},
                      TimingCase{.name = "PeriodZeroEveryCycle",
                                 .minutes = 0,
                                 .fifths = 0,
                                 .changes = {},
                                 .cycles = 3,
                                 .recordCycles = {1, 2, 3}},
                      TimingCase{.name = "ShortenedBelowTheTimeWaited",
                                 .minutes = 10,
                                 .fifths = 0,
                                 .changes = {{37, 1, 0, 1}},
                                 .cycles = 62,
                                 .recordCycles = {1, 38, 50, 62}},
                      TimingCase{.name = "LengthenedKeepsTheTimeWaited",
                                 .minutes = 1,
                                 .fifths = 0,
                                 .changes = {{7, 10, 0, 1}},
                                 .cycles = 125,
                                 .recordCycles = {1, 121}},
                      TimingCase{.name = "UnchangedIntervalKeepsTheSchedule",
                                 .minutes = 1,
                                 .fifths = 0,
                                 .changes = {{5, 1, 0, 1}},
                                 .cycles = 25,
                                 .recordCycles = {1, 13, 25}},
                      TimingCase{.name = "SwitchedOffAndOnStartsAfresh",
                                 .minutes = 1,
                                 .fifths = 0,
                                 .changes = {{3, 1, 0, 0}, {4, 1, 0, 1}},
                                 .cycles = 18,
                                 .recordCycles = {1, 5, 17}},
                      // Hand-stored values outside the Tasks page's range: exact, never wrapping.
                      TimingCase{.name = "LargestIntervalNeverComesDueAgain",
                                 .minutes = INT32_MAX,
                                 .fifths = 11,
                                 .changes = {},
                                 .cycles = 4,
                                 .recordCycles = {1}},
                      TimingCase{.name = "MostNegativeIntervalEveryCycle",
                                 .minutes = INT32_MIN,
                                 .fifths = INT32_MIN,
                                 .changes = {},
                                 .cycles = 3,
                                 .recordCycles = {1, 2, 3}},
                      TimingCase{.name = "LargestShortenedKeepsTheTimeWaited",
                                 .minutes = INT32_MAX,
                                 .fifths = 0,
                                 .changes = {{2, 1, 0, 1}},
                                 .cycles = 25,
                                 .recordCycles = {1, 13, 25}},
                      TimingCase{.name = "MostNegativeLengthenedToLargest",
                                 .minutes = INT32_MIN,
                                 .fifths = 0,
                                 .changes = {{2, INT32_MAX, 11, 1}},
                                 .cycles = 6,
                                 .recordCycles = {1, 2}}),
    test::CaseName());

// The last 16 fields of a record: the nine voltages, four temperatures, three fans.
std::vector<std::string> ChannelFields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string f; in >> f;)
        fields.push_back(f);
    // Counting from the end skips the date and time in front. A line with fewer than 16 fields
    // comes back whole, which keeps the iterator in range and lets the callers' size checks fail
    // cleanly.
    return std::vector<std::string>(fields.end() - std::min<size_t>(16, fields.size()),
                                    fields.end());
}

// A record of a cycle whose device was away holds what an absent channel records: the
// voltage 0.00, the temperature its offset alone, the fan 0.
TEST(HistoryLog, AGoneDevicesChannelsAreRecordedAsAbsent) {
    HistoryFixture f;
    Settings& st = f.s().settings;
    st.LogInterval = 0;
    // Makes every cycle due, so both writes below leave a record.
    st.LogIntervalSec = 1;
    st.TempOffset[1] = 2;
    auto owned = std::make_unique<test::FakeChannelSource>();
    // The system takes over ownership, so this plain pointer is kept to change the source later;
    // it is valid while the system holds that source.
    test::FakeChannelSource* source = owned.get();
    source->volts = 1;
    f.s().source = std::move(owned);
    ArmHistoryLog(f.s());
    OpenHistoryLog(f.s(), 0);
    // The refresh must come before the write, because a record takes the values the last refresh
    // left.
    RefreshReadings(f.s());
    WriteHistoryRecord(f.s());
    source->away = true;
    RefreshReadings(f.s());
    WriteHistoryRecord(f.s());
    std::fflush(f.s().logs.historyLog.get());
    std::istringstream text(test::ReadText(kHistoryLogName));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // Without this check, size() - 2 would wrap around on a shorter file.
    ASSERT_GE(lines.size(), 2u);
    const std::vector<std::string> read = ChannelFields(lines[lines.size() - 2]);
    const std::vector<std::string> away = ChannelFields(lines.back());
    ASSERT_EQ(read.size(), 16u);
    ASSERT_EQ(away.size(), 16u);
    EXPECT_EQ(read[0], "3.30");
    // Field 10 is the second temperature, after nine voltages and one temperature. Its 47.0
    // includes the offset of 2, and once the device is away only that 2.0 remains, while field 9
    // without an offset shows 0.0.
    EXPECT_EQ(read[10], "47.0");
    EXPECT_EQ(read[13], "2400");
    EXPECT_EQ(away[0], "0.00");
    EXPECT_EQ(away[9], "0.0");
    EXPECT_EQ(away[10], "2.0");
    EXPECT_EQ(away[13], "0");
}

}  // namespace
}  // namespace kelvora
