// The monitor reads its channels through the source it is given: with a source that
// has no chip behind it, the cycle, the limits and the alarms work on what the source
// reads, and the chip's records stay as detection left them (empty).
#include "platform/channel_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "monitor/monitor_cycle.h"
#include "monitor/refresh.h"
#include "support/fake_channel_source.h"
#include "support/monitor_rig.h"
#include "support/sim_system.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

// The monitor on a board with no chip, reading from the fake source.
struct SourceRig {
    SourceRig() {
        auto owned = std::make_unique<test::FakeChannelSource>();
        source = owned.get();
        rig.s.source = std::move(owned);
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
        ApplyLimits(rig.s);
    }
    void Cycle() { MonitorCycle(rig.s, CycleWindow::Hidden, true); }

    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    test::FakeChannelSource* source = nullptr;
};

TEST(ChannelSource, CycleShowsTheSourcesReadingsWithTheOffsets) {
    SourceRig r;
    r.Cycle();
    const Readings& v = r.rig.s.readings;
    EXPECT_EQ(r.source->cycles, 1);
    EXPECT_EQ(v.temp[0], 30.0);
    EXPECT_EQ(v.temp[1], 47.0);
    // A temperature the source lacks: its offset alone.
    EXPECT_EQ(v.temp[2], static_cast<double>(r.rig.s.settings.TempOffset[2]));
    EXPECT_EQ(v.fan[0], 2400);
    EXPECT_EQ(v.fan[1], 0);
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        EXPECT_EQ(v.volt[ch], 0.0) << ch;
}

TEST(ChannelSource, ChannelsTheSourceLacksRaiseNoVoltageAlarm) {
    SourceRig r;
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        EXPECT_EQ(r.rig.s.settings.CheckVolt[ch], 0) << ch;
    r.Cycle();
    EXPECT_FALSE(r.rig.s.alarm.anyWarning);
    EXPECT_FALSE(r.rig.s.alarm.anyCritical);
}

TEST(ChannelSource, HotCpuAndSlowFanBringTheWarningAndCriticalCounts) {
    SourceRig r;
    r.source->cpuCelsius = 75.0;  // 77 with its offset: over 70, under 85
    r.Cycle();
    r.Cycle();
    const AlarmState& a = r.rig.s.alarm;
    EXPECT_TRUE(a.tempInWarning[1]);
    EXPECT_FALSE(a.tempInCritical[1]);
    EXPECT_FALSE(a.tempInWarning[0]);
    EXPECT_EQ(a.warningCount, 2);
    EXPECT_EQ(a.criticalCount, 0);
    r.source->fanRpm = 900;  // under half of the nominal 2000
    r.Cycle();
    EXPECT_TRUE(a.fanInCritical[0]);
    EXPECT_EQ(a.criticalCount, 1);
    EXPECT_EQ(a.warningCount, 3);
}

TEST(ChannelSource, ACycleNotKeptLeavesTheReadingsAsTheyWere) {
    SourceRig r;
    r.Cycle();
    r.source->refuse = true;
    r.source->cpuCelsius = 99.0;
    r.source->fanRpm = 0;
    r.Cycle();
    EXPECT_EQ(r.rig.s.readings.temp[1], 47.0);
    EXPECT_EQ(r.rig.s.readings.fan[0], 2400);
    EXPECT_FALSE(r.rig.s.alarm.anyCritical);
}

TEST(ChannelSource, ChipRecordsStayEmpty) {
    SourceRig r;
    r.source->cpuCelsius = 90.0;
    for (int i = 0; i < 3; ++i)
        r.Cycle();
    const System& s = r.rig.s;
    EXPECT_EQ(s.chip.ChipId, 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(s.values.volt[i], 0.0) << i;
        EXPECT_EQ(s.raw.rawVolt[i], 0) << i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.values.temp[i], 0.0) << i;
        EXPECT_EQ(s.values.rpm[i], 0) << i;
        EXPECT_EQ(s.raw.rawTemp[i], 0) << i;
        EXPECT_EQ(s.raw.rawFan[i], 0) << i;
    }
    EXPECT_TRUE(s.alarm.tempInCritical[1]);
}

// A device that goes away mid-run: its channels read as absent ones (the temperature its
// offset alone, the fan 0 rpm), raise nothing however far over their limits the last
// values were, and keep the user's checks for their return.
TEST(ChannelSource, AGoneDevicesChannelsRaiseNothingAndKeepTheirChecks) {
    SourceRig r;
    r.Cycle();
    r.source->cpuCelsius = 95.0;  // past the critical 85
    r.source->fanRpm = 100;
    r.source->away = true;
    for (int n = 0; n < 10; ++n)
        r.Cycle();
    const System& s = r.rig.s;
    EXPECT_TRUE(s.readings.unread.temp[1]);
    EXPECT_TRUE(s.readings.unread.fan[0]);
    EXPECT_FALSE(s.readings.unread.temp[2]);  // a channel the source lacks is absent, not away
    EXPECT_EQ(s.readings.temp[1], 2.0);
    EXPECT_EQ(s.readings.fan[0], 0);
    EXPECT_FALSE(s.alarm.anyWarning);
    EXPECT_FALSE(s.alarm.anyCritical);
    EXPECT_EQ(s.alarm.warningCount, 0);
    EXPECT_EQ(s.alarm.criticalCount, 0);
    EXPECT_EQ(s.settings.CheckTemp[1], 1);
    EXPECT_EQ(s.settings.CheckFan[0], 1);
    // The limits applied again mid-run (the property sheet closed) take nothing away.
    ApplyLimits(r.rig.s);
    EXPECT_EQ(s.settings.CheckTemp[1], 1);
}

TEST(ChannelSource, AChannelBackOverItsLimitWarnsAsTheSettingsSay) {
    SourceRig r;
    r.source->away = true;
    r.source->cpuCelsius = 75.0;  // 77 with its offset: over 70, under 85
    r.Cycle();
    r.Cycle();
    EXPECT_FALSE(r.rig.s.alarm.anyWarning);
    r.source->away = false;
    r.Cycle();
    const AlarmState& a = r.rig.s.alarm;
    EXPECT_FALSE(r.rig.s.readings.unread.temp[1]);
    EXPECT_EQ(r.rig.s.readings.temp[1], 77.0);
    EXPECT_TRUE(a.tempInWarning[1]);
    EXPECT_FALSE(a.tempInCritical[1]);
    EXPECT_EQ(a.warningCount, 1);  // counted from the return, not from before
    r.Cycle();
    EXPECT_EQ(a.warningCount, 2);
}

// A voltage whose device is not there at start has no input yet: the limits leave its
// check as the settings give it (a channel the source lacks for good is unchecked), and
// it raises nothing until the device comes, then is tested as checked.
TEST(ChannelSource, AVoltageWaitingForItsDeviceKeepsItsCheckThroughTheLimits) {
    SourceRig r;
    Settings& st = r.rig.s.settings;
    for (int& c : st.CheckVolt)
        c = 1;
    r.source->volts = 2;
    r.source->voltValue = 100.0;  // past every band
    r.source->away = true;
    r.source->absentWhileAway = true;
    ApplyLimits(r.rig.s);
    EXPECT_EQ(st.CheckVolt[0], 1);
    EXPECT_EQ(st.CheckVolt[1], 1);
    for (int ch = 2; ch < kVoltChannelCount; ++ch)
        EXPECT_EQ(st.CheckVolt[ch], 0) << ch;
    r.Cycle();
    EXPECT_EQ(r.rig.s.readings.volt[0], ChannelAbsent);
    EXPECT_FALSE(r.rig.s.alarm.anyWarning);
    EXPECT_FALSE(r.rig.s.alarm.anyCritical);
    r.source->away = false;
    r.Cycle();
    EXPECT_EQ(r.rig.s.readings.volt[0], 100.0);
    EXPECT_TRUE(r.rig.s.alarm.voltInCritical[0]);
    EXPECT_TRUE(r.rig.s.alarm.voltInCritical[1]);
    EXPECT_FALSE(r.rig.s.alarm.voltInWarning[2]);
}

// The chip path says of its own channels what the readout shows: a voltage channel
// it has is one the profile maps, and only a detected chip has chip lines.
TEST(ChipChannelSource, HasTheChannelsTheProfileMaps) {
    test::SimSystem b(test::kBareBoard);
    ChipProfile& p = b->profile;
    p.slotAlt = -1;
    p.slotVbat = 8;
    p.slotVccp2 = -1;
    const bool expected[9] = {true, false, false, true, true, true, true, true, true};
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        EXPECT_EQ(b->source->Has(ChannelKind::Volt, ch), expected[ch]) << ch;
    p.fanCount = 2;
    EXPECT_TRUE(b->source->Has(ChannelKind::Fan, 1));
    EXPECT_FALSE(b->source->Has(ChannelKind::Fan, 2));
    EXPECT_FALSE(b->source->Applies(SourceFeature::ChipLines));
    b->chip.ChipId = 0x10;
    EXPECT_TRUE(b->source->Applies(SourceFeature::ChipLines));
}

// The fixed rails go with the chip's voltage inputs, +12V with its own input, as
// the main window, the voltage page and the report show them.
TEST(ChipChannelSource, FixedRailsFollowTheChipsInputs) {
    test::SimSystem b(test::kBareBoard);
    ChipProfile& p = b->profile;
    const ChannelSource& src = *b->source;
    EXPECT_TRUE(src.Has(ChannelKind::Volt, 5));
    p.has12V = 0;
    EXPECT_TRUE(src.Has(ChannelKind::Volt, 3));
    EXPECT_TRUE(src.Has(ChannelKind::Volt, 4));
    EXPECT_FALSE(src.Has(ChannelKind::Volt, 5));
    p.has12V = 1;
    p.voltCount = 0;
    for (int ch = 3; ch <= 5; ++ch)
        EXPECT_FALSE(src.Has(ChannelKind::Volt, ch)) << ch;
    EXPECT_FALSE(src.Applies(SourceFeature::SharedInput));
    p.voltCount = 6;
    EXPECT_TRUE(src.Applies(SourceFeature::SharedInput));
}

}  // namespace
}  // namespace kelvora
