#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "monitor/monitor_cycle.h"
#include "support/allocation_counter.h"
#include "support/fake_channel_source.h"
#include "support/monitor_rig.h"
#include "support/work_dir.h"
#include "ui/console/console_front_end.h"

namespace kelvora {
namespace {

TEST(ConsoleFrontEnd, ShowsTheSixteenValuesTheirStatesAndTheTooltip) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    // Code page 1252 names; the long one is cut to six characters, not six bytes.
    static const char* kNames[4] = {"MB", "CPU", "Temp3", "T\xB0\xB5\x80xyz"};
    for (int i = 0; i < 4; ++i)
        rig.s.settings.TempNames[i] = kNames[i];
    std::strcpy(rig.s.settings.VoltLabel1, "Vtt");
    std::strcpy(rig.s.settings.FanLabelText[0], "CPU");
    rig.s.settings.TempToolTip[0] = 1;
    rig.s.settings.FanToolTip[0] = 1;
    rig.s.values.rpm[0] = 4000;
    rig.s.settings.CheckFan[0] = 1;
    rig.Start();
    rig.NextCycle(55);
    const std::string text = ConsoleCycleText(rig.s, rig.window.Tray());
    for (const char* part : {"2001-01-01 00:00:05  warnings 1  critical 0\n", "  Vtt  ",
                             "  MB      55.0 \xC2\xB0"
                             "C WARN",
                             "  CPU    4000 rpm ok",
                             "  Temp3    0.0 \xC2\xB0"
                             "C off",
                             "  T\u00B0\u00B5\u20ACxy   0.0 \u00B0C off",
                             "  tooltip: MB:55.0\xC2\xB0"
                             "C; CPU:4000\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;
    }
    // The heading, three lines of voltages, temperatures, fans, the tooltip.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);

    // Past the critical limit the lamp shows the critical state, not the warning.
    rig.NextCycle(90);
    const std::string critical = ConsoleCycleText(rig.s, rig.window.Tray());
    EXPECT_NE(critical.find("  MB      90.0 \xC2\xB0"
                            "C CRIT"),
              std::string::npos)
        << critical;
}

// A channel whose device is away is shown as an absent one: its offset alone and "off",
// though its check stays set; back, it is tested again.
TEST(ConsoleFrontEnd, AGoneDevicesChannelShowsAsAbsent) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    auto owned = std::make_unique<test::FakeChannelSource>();
    test::FakeChannelSource* source = owned.get();
    rig.s.source = std::move(owned);
    static const char* kNames[4] = {"MB", "CPU", "Temp3", "Temp4"};
    for (int i = 0; i < 4; ++i)
        rig.s.settings.TempNames[i] = kNames[i];
    rig.Start();  // 30 C from the source, 40 C offset: 70 C, over the 60 C critical limit
    EXPECT_NE(ConsoleCycleText(rig.s, rig.window.Tray())
                  .find("  MB      70.0 \xC2\xB0"
                        "C CRIT"),
              std::string::npos);
    source->away = true;
    MonitorCycle(rig.s, CycleWindow::Hidden, true);
    const std::string away = ConsoleCycleText(rig.s, rig.window.Tray());
    EXPECT_NE(away.find("  MB      40.0 \xC2\xB0"
                        "C off"),
              std::string::npos)
        << away;
    EXPECT_NE(away.find("warnings 0  critical 0"), std::string::npos) << away;
    EXPECT_EQ(rig.s.settings.CheckTemp[0], 1);
    source->away = false;
    MonitorCycle(rig.s, CycleWindow::Hidden, true);
    EXPECT_NE(ConsoleCycleText(rig.s, rig.window.Tray())
                  .find("  MB      70.0 \xC2\xB0"
                        "C CRIT"),
              std::string::npos);
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// A sink that keeps the last report in a buffer of its own, allocating nothing.
class LastReport : public TextOutput {
  public:
    void Write(std::string_view lines) override {
        size = std::min(lines.size(), sizeof text);
        std::copy_n(lines.data(), size, text);
        ++writes;
    }
    char text[kConsoleReportBytes] = {};
    size_t size = 0;
    int writes = 0;
};

// The console front end runs after every monitor cycle, so it allocates nothing, as
// the cycle itself does not: a minute of cycles with code page 1252 labels.
TEST(ConsoleFrontEnd, ACycleReportAllocatesNothing) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.s.platform.trace = nullptr;
    static const char* kNames[4] = {"MB", "CPU", "T\xB0\xB5\x80xyz", "Aux2"};
    for (int i = 0; i < 4; ++i)
        rig.s.settings.TempNames[i] = kNames[i];
    std::strcpy(rig.s.settings.FanLabelText[0],
                "L\xFC"
                "fter");
    rig.s.settings.TempToolTip[0] = 1;
    rig.Start();
    rig.RunTo(10);
    LastReport sink;
    ConsoleFrontEnd console(rig.s, sink);
    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        for (int cycle = 3; cycle <= 14; ++cycle) {
            rig.RunTo(cycle * 5);
            console.CycleDone(rig.window.Tray());
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(sink.writes, 12);
    const std::string last(sink.text, sink.size);
    EXPECT_EQ(last, ConsoleCycleText(rig.s, rig.window.Tray()))
        << "the same report as the one for tests";
    EXPECT_NE(last.find("  L\u00FCfter "), std::string::npos) << last;
    EXPECT_EQ(last.rfind("2001-01-01 00:01:10  warnings", 0), 0u) << last;
}

}  // namespace
}  // namespace kelvora
