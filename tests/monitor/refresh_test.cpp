/*
 * Plants known registers, profile slots and settings in a fake chip and checks what the refresh
 * functions and ApplyLimits make of them. RefreshVoltsAndFans scales raw registers into readings
 * and also writes sensor types and fan divisors back to the chip; RefreshTemps picks a source by
 * code and adds an offset. ApplyLimits turns settings into warning and critical limits and clears
 * the checks of absent channels, which is why one test runs it after a refresh.
 */
#include "monitor/refresh.h"

#include <gtest/gtest.h>

#include <vector>

#include "sensors/readout.h"
#include "support/fake_chip_ports.h"

namespace kelvora {
namespace {

using test::ChipBench;

// Registers 0x20 to 0x26 hold 10, 20 and so on up to 70, so the first factor of an expected value
// tells its slot. Channel 6 reads slot 6 (70) and channel 7 slot 5 (60), as the profile says.
// Channels 2 and 8 have no slot here and get fixed values, and ApplyLimits clears their checks.
TEST(Refresh, MapsSlotsAndMarksAbsentChannels) {
    ChipBench b(0x10);
    auto& r = b.ports.regs;
    for (int i = 0; i < 7; ++i)
        r[0x20 + i] = static_cast<uint8_t>(10 * (i + 1));
    b->profile.slotVbat = -1;
    b->profile.slotAlt = -1;
    b->profile.slotMinus5 = 6;
    b->profile.slotMinus12 = 5;
    RefreshVoltsAndFans(*b);
    const double* v = b->readings.volt;
    EXPECT_EQ(v[0], 10 * 0.016);
    EXPECT_EQ(v[1], 20 * 0.016);
    EXPECT_EQ(v[2], ChannelAbsent);
    EXPECT_EQ(v[3], 30 * 0.016);
    EXPECT_EQ(v[4], 40 * 0.02688);
    EXPECT_EQ(v[5], 50 * 0.064);
    EXPECT_EQ(v[6], 70 * -0.02666666666666667);
    EXPECT_EQ(v[7], 60 * -0.064);
    EXPECT_EQ(v[8], 0.001);
    for (int& c : b->settings.CheckVolt)
        c = 1;
    ApplyLimits(*b);
    const int expected[9] = {1, 1, 0, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(b->settings.CheckVolt[i], expected[i]) << i;
}

struct DividerCase {
    int32_t divider;
    std::vector<std::pair<int, double>> channels;
};

// A divider can change a channel's source as well as its scale. Divider 5 moves channels 3, 4 and
// 5 to slots 1, 2 and 3, where they otherwise read 2, 3 and 4. Dividers 3 and 4 use 25 * raw +
// 133: with 3, raw 101 gives 2658, or about 28.52 on channel 2.
TEST(Refresh, VoltDividerReplacesChannelsFromRawSlots) {
    // Raw slots 0..6 hold 100..106; the chip has no -5V input.
    const std::vector<DividerCase> cases = {
        {1, {{5, 104 * 0.0608}, {6, 106 * -0.0240794701986755}, {7, 105 * -0.05562913907284769}}},
        {2, {{7, 105 * 0.06304}}},
        {3, {{2, (25 * 101 + 133) * 0.010730593607305935}}},
        {4,
         {{0, (25 * 100 + 133) * 0.00023782343987823439},
          {2, (25 * 101 + 133) * 0.000380517503805175},
          {4, (25 * 103 + 133) * 0.00076103500761035},
          {5, (25 * 104 + 133) * 0.0018645357686453577}}},
        {5,
         {{0, 100 * 0.016}, {3, 101 * 0.013333333333333334}, {4, 102 * 0.02688}, {5, 103 * 0.064}}},
        {6, {{5, 100 * 0.0608}}},
        {7, {{0, 100 * 0.01}, {1, 101 * 0.01}, {4, 103 * 0.0608}}},
    };
    for (const DividerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "VoltDivider " << c.divider);
        ChipBench b(0x10);
        b->profile.slotMinus5 = -1;
        for (int i = 0; i < 7; ++i)
            b.ports.regs[0x20 + i] = static_cast<uint8_t>(100 + i);
        b->settings.VoltDivider = c.divider;
        RefreshVoltsAndFans(*b);
        for (const auto& [ch, value] : c.channels)
            EXPECT_EQ(b->readings.volt[ch], value) << ch;
        // Divider 1 computes channel 6 from slot 6 even though slotMinus5 is -1.
        if (c.divider != 1) {
            EXPECT_EQ(b->readings.volt[6], ChannelAbsent);
        }
    }
}

TEST(Refresh, WritesSensorTypesBeforeAndDivisorsAfterTheRead) {
    ChipBench b(0x34);
    b->settings.TempDiode[0] = 1;
    b->settings.FanDivisor[0] = 3;
    b->settings.FanDivisor[1] = 3;
    b->settings.FanDivisor[2] = 3;
    // Two bits per fan, from bit 4 up, hold a power of two: 0x50 is 1 and 1, divisor 2; 0xF0 is 3
    // and 3, divisor 8. With divisor 8 the reading would be 1687 instead of 6750.
    b.ports.regs[0x47] = 0x50;
    b.ports.regs[0x28] = 100;
    RefreshVoltsAndFans(*b);
    EXPECT_EQ(b.ports.regs[0x5D] & 0x02, 0x02);
    // The cycle still used the chip's divisor 2; the new divisor 8 is now in the chip.
    EXPECT_EQ(b->readings.fan[0], 1350000 / (100 * 2));
    EXPECT_EQ(b.ports.regs[0x47], 0xF0);
}

TEST(Refresh, FansBeyondTheChipsCountStayZero) {
    ChipBench b(0x10);
    b->profile.fanCount = 2;
    b.ports.regs[0x47] = 0x50;
    for (int i = 0; i < 3; ++i)
        b.ports.regs[0x28 + i] = 100;
    RefreshVoltsAndFans(*b);
    EXPECT_EQ(b->readings.fan[1], 6750);
    EXPECT_EQ(b->readings.fan[2], 0);
}

// Channel 2 takes the source its code names: 0x11 is temp[1], 43.0, and an offset of -3 makes it
// 40.0. A code without a source counts as 0 and still gets the offset, so 0x1F with 5 gives 5.0.
TEST(Refresh, TemperatureSources) {
    ChipBench b(0x10);
    b->values.temp[0] = 30.0;
    b->values.temp[1] = 43.0;
    b->values.temp[2] = -7.5;
    b->raw.rawVolt[1] = 100;
    const struct {
        int32_t code;
        int32_t offset;
        double value;
    } rows[] = {
        {0x00, 0, 0.0}, {0x10, 0, 30.0}, {0x11, -3, 40.0}, {0x12, 2, -5.5},
        {0x13, 0, 0.0}, {0x1F, 5, 5.0},  {0xF0, 0, 55.0},  {0xF1, 0, 60.82},
        {-1, 0, 0.0},   {0xF2, 1, 1.0},  {0x28, 0, 0.0},   {0x39, 0, 0.0},
    };
    for (const auto& row : rows) {
        b->settings.TempSensor[2] = row.code;
        b->settings.TempOffset[2] = row.offset;
        RefreshTemps(*b);
        EXPECT_DOUBLE_EQ(b->readings.temp[2], row.value) << std::hex << row.code;
    }
}

// Bands are ordered as numbers, also below zero: 5 percent around -12 runs from -12.6 to -11.4.
// The index of VoltNominal is not the channel number: with VoltNominal[4] at 3.3, channel 4 keeps
// its band around 5 V.
TEST(Limits, BandsFromPercentagesAndNominals) {
    ChipBench b(0x10);
    Settings& st = b->settings;
    st.VoltWarnThreshold = 5;
    st.VoltCriticalThreshold = 10;
    st.VoltNominal[0] = 1.65;
    st.VoltNominal[4] = 3.3;
    ApplyLimits(*b);
    const Readings& r = b->readings;
    EXPECT_DOUBLE_EQ(r.warnLow[5], 11.4);
    EXPECT_DOUBLE_EQ(r.warnHigh[5], 12.6);
    EXPECT_DOUBLE_EQ(r.warnLow[7], -12.6);
    EXPECT_DOUBLE_EQ(r.warnHigh[7], -11.4);
    EXPECT_DOUBLE_EQ(r.critLow[6], -5.5);
    EXPECT_DOUBLE_EQ(r.critHigh[6], -4.5);
    EXPECT_DOUBLE_EQ(r.critLow[4], 4.5);
    EXPECT_DOUBLE_EQ(r.warnHigh[0], 1.65 * 1.05);
    EXPECT_DOUBLE_EQ(r.critLow[8], 3.3 * 0.9);
}

TEST(Limits, EndByArmingTheHistoryLog) {
    ChipBench b(0x10);
    b->settings.Log[1] = 1;
    b->settings.LogInterval = 10;
    ApplyLimits(*b);
    EXPECT_TRUE(b->logs.historyArmed);
    b->settings.Log[1] = 0;
    ApplyLimits(*b);
    EXPECT_FALSE(b->logs.historyArmed);
}

// Fan limits are a percentage of the nominal speed with the fraction dropped: 33 percent of 401 is
// 132.33, stored as 132. A nominal of 0 gives limits of 0.
TEST(Limits, FanAndTemperatureLimits) {
    const struct {
        int32_t nominal, warn, crit, warnBelow, critBelow;
    } rows[] = {{500, 75, 60, 375, 300},
                {401, 33, 10, 132, 40},
                {4400, 70, 60, 3080, 2640},
                {0, 70, 60, 0, 0},
                {9900, 90, 89, 8910, 8811}};
    for (const auto& row : rows) {
        ChipBench b(0x10);
        b->settings.FanNominal[1] = row.nominal;
        b->settings.FanWarnBelow = row.warn;
        b->settings.FanCriticalBelow = row.crit;
        b->settings.TempUpper[3] = 41;
        b->settings.TempCritical[3] = 47;
        ApplyLimits(*b);
        EXPECT_EQ(b->readings.fanWarnBelow[1], row.warnBelow) << row.nominal;
        EXPECT_EQ(b->readings.fanCritBelow[1], row.critBelow) << row.nominal;
        EXPECT_EQ(b->readings.tempWarn[3], 41);
        EXPECT_EQ(b->readings.tempCrit[3], 47);
    }
}

}  // namespace
}  // namespace kelvora
