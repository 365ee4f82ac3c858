// The service's snapshot is the one-shot report's JSON, byte for byte, written without
// allocating.
#include "app/once_snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/once_report.h"
#include "app/start_up.h"
#include "hw/io_driver.h"
#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "sim/builtin_boards.h"
#include "support/allocation_counter.h"
#include "support/monitor_rig.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

std::string OnceJson(const System& s) {
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    PrintOnceJson(s, f);
    std::fclose(f);
    std::string text(buf, len);
    std::free(buf);
    return text;
}

// The start-up through the limits and one reading with its tests, as --once takes it.
void ReadOnce(System& s) {
    ASSERT_EQ(OpenIoDriver(s), 1);
    StartUpThrough(s, StartUpStep::Limits);
    RefreshVoltsAndFans(s);
    RefreshTemps(s);
    EvaluateChannelTests(s, false);
}

// Every built-in board, as the service on it would publish its reading.
TEST(OnceSnapshot, EveryBuiltInBoardsSnapshotIsItsOnceReport) {
    for (const sim::BuiltinBoard& board : sim::BuiltinBoards()) {
        SCOPED_TRACE(std::string(board.name));
        test::SimSystem s{std::string(board.name)};
        ReadOnce(*s);
        OnceSnapshotBuffer buffer;
        const std::string report = OnceJson(*s);
        EXPECT_EQ(std::string(FormatOnceSnapshot(*s, buffer)), report);
        EXPECT_GT(report.size(), 1000u);
    }
}

// The values and texts at their edges: numbers the library writes with an exponent,
// with leading zeros, negative zero, no number at all; labels with quotes, reverse
// solidi, control characters and code page 1252 letters; the Fahrenheit unit; states
// set and unset.
TEST(OnceSnapshot, EdgeValuesAndLabelsAreWrittenAsTheReportWritesThem) {
    test::SimSystem s(test::kBareBoard);
    ReadOnce(*s);
    Settings& st = s->settings;
    Readings& r = s->readings;
    st.TempUnits = 'F';
    st.VoltNominal[0] = std::nan("");
    const double values[] = {1e-7,
                             0.00012,
                             1e20,
                             1.2345678901234567e16,
                             -0.0,
                             5.1,
                             -12.034,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min()};
    for (size_t i = 0; i < std::size(values); ++i)
        r.volt[i] = values[i];
    r.critHigh[2] = std::numeric_limits<double>::max();
    r.temp[1] = 47.5;
    r.temp[2] = -40.25;
    r.fan[0] = 4411;
    r.fan[1] = -1;
    r.fanWarnBelow[2] = INT32_MIN;
    st.fanPresent[0] = true;
    st.CheckVolt[2] = 1;
    s->alarm.voltInWarning[2] = true;
    s->alarm.fanInCritical[0] = true;
    s->selections.fanDiv[0] = 4;
    std::snprintf(st.FanLabelText[0], sizeof st.FanLabelText[0], "%s", "L\xFC\"ft\\er");
    std::snprintf(st.FanLabelText[1], sizeof st.FanLabelText[1], "%s", "a\tb\x01\x1f\x7f\n");
    std::snprintf(st.FanLabelText[2], sizeof st.FanLabelText[2], "%s", "\x80\x81\x9d/\b\f\r");
    OnceSnapshotBuffer buffer;
    EXPECT_EQ(std::string(FormatOnceSnapshot(*s, buffer)), OnceJson(*s));
}

// A source that is no chip, naming its devices and inputs, with one temperature and
// one voltage whose device is away.
class NamedInputs final : public ChannelSource {
  public:
    bool Has(ChannelKind kind, int channel) const override {
        return kind != ChannelKind::Volt || channel < 4;
    }
    std::string_view Label(ChannelKind, int) const override { return {}; }
    std::optional<double> Nominal(ChannelKind, int) const override { return std::nullopt; }
    bool Unread(ChannelKind kind, int channel) const override {
        return channel == 1 && kind != ChannelKind::Fan;
    }
    bool Applies(SourceFeature) const override { return false; }
    std::string_view DeviceNames() const override { return "nct6796-isa-0290, k10temp-pci-00c3"; }
    std::string_view InputName(ChannelKind kind, int channel) const override {
        if (!Has(kind, channel))
            return {};
        return kind == ChannelKind::Temp ? "k10temp-pci-00c3/temp1" : "nct6796-isa-0290/in\"1";
    }
    void StartCycle() override {}
    void ReadVoltsAndFans(ChannelValues& out) override {
        out.volt[0] = 1.25;
        out.fan[0] = 1234;
    }
    void ReadTemps(ChannelValues& out) override { out.temp[0] = 41.5; }
    bool Kept() const override { return true; }
};

TEST(OnceSnapshot, ASourceThatIsNoChipIsWrittenAsTheReportWritesIt) {
    test::SimSystem s(test::kBareBoard);
    s->source = std::make_unique<NamedInputs>();
    ReadOnce(*s);
    s->settings.CheckVolt[1] = s->settings.CheckTemp[1] = 1;
    s->settings.fanPresent[0] = true;
    OnceSnapshotBuffer buffer;
    const std::string report = OnceJson(*s);
    EXPECT_EQ(std::string(FormatOnceSnapshot(*s, buffer)), report);
    EXPECT_NE(
        report.find("\"devices\": [\n    \"nct6796-isa-0290\",\n    \"k10temp-pci-00c3\"\n  ]"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("\"input\": null"), std::string::npos) << report;
}

// A temperature that was not read is written without a value, by both.
TEST(OnceSnapshot, ATemperatureNotReadHasNoValue) {
    test::SimSystem s("demo");
    ReadOnce(*s);
    s->readings.unread.temp[1] = true;
    OnceSnapshotBuffer buffer;
    const std::string report = OnceJson(*s);
    EXPECT_EQ(std::string(FormatOnceSnapshot(*s, buffer)), report);
    const size_t cpu = report.find("\"channel\": 1", report.find("\"temperatures\""));
    ASSERT_NE(cpu, std::string::npos) << report;
    const std::string entry = report.substr(cpu, report.find('}', cpu) - cpu);
    EXPECT_NE(entry.find("\"celsius\": null"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\"display\": null"), std::string::npos) << entry;
}

// The service formats a snapshot after every cycle: nothing is allocated for it.
TEST(OnceSnapshot, FormattingASnapshotAllocatesNothing) {
    test::SimSystem s("demo");
    ReadOnce(*s);
    static OnceSnapshotBuffer buffer;
    size_t size = 0;
    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 10; ++i)
            size = FormatOnceSnapshot(*s, buffer).size();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(size, 1000u);
}

}  // namespace
}  // namespace kelvora
