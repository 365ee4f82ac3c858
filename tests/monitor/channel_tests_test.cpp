/*
 * Drives EvaluateChannelTests on a fake chip and checks the per-channel alarm flags and the two
 * summary flags it leaves in AlarmState. Limits first puts healthy readings inside their bands; a
 * table row then pushes one channel to or past an edge and sets the check switches before the
 * evaluation. The edge rows show that a value equal to its limit still passes. The second test
 * covers held fans, whose flags carry over from one evaluation to the next.
 */
#include "monitor/channel_tests.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fake_chip_ports.h"

namespace kelvora {
namespace {

using test::ChipBench;

// Limits: voltage channel 3 warns outside [3.0, 3.6] and is critical outside
// [2.5, 4.0]; temperature 1 warns above 40 and is critical above 45; fan 1 warns
// below 3080 and is critical below 2640.
void Limits(System& s) {
    Readings& r = s.readings;
    for (int i = 0; i < 9; ++i) {
        r.warnLow[i] = 3.0;
        r.warnHigh[i] = 3.6;
        r.critLow[i] = 2.5;
        r.critHigh[i] = 4.0;
        r.volt[i] = 3.3;
    }
    for (int k = 0; k < 4; ++k) {
        r.tempWarn[k] = 40;
        r.tempCrit[k] = 45;
        r.temp[k] = 20.0;
    }
    for (int i = 0; i < 3; ++i) {
        r.fanWarnBelow[i] = 3080;
        r.fanCritBelow[i] = 2640;
        r.fan[i] = 4400;
    }
}

// set runs after Limits, so a row changes one reading and leaves the rest healthy. warning and
// critical are 0 or 1 and serve both as the sum over the three watched channels and as the summary
// flag.
struct Row {
    const char* what;
    void (*set)(Readings&);
    bool checked;
    int32_t warning, critical;
};

TEST(ChannelTests, BandsAndChecks) {
    const Row rows[] = {
        {"volt at warnHigh", [](Readings& r) { r.volt[3] = 3.6; }, true, 0, 0},
        {"volt just above warnHigh", [](Readings& r) { r.volt[3] = std::nextafter(3.6, 9.0); },
         true, 1, 0},
        {"volt at warnLow", [](Readings& r) { r.volt[3] = 3.0; }, true, 0, 0},
        {"volt just below warnLow", [](Readings& r) { r.volt[3] = std::nextafter(3.0, 0.0); }, true,
         1, 0},
        {"volt below critLow", [](Readings& r) { r.volt[3] = 2.4; }, true, 1, 1},
        {"volt far out but unchecked", [](Readings& r) { r.volt[3] = 9.0; }, false, 0, 0},
        {"temp at TempUpper", [](Readings& r) { r.temp[0] = 40.0; }, true, 0, 0},
        {"temp 0.1 above", [](Readings& r) { r.temp[0] = 40.1; }, true, 1, 0},
        {"temp above critical", [](Readings& r) { r.temp[0] = 45.5; }, true, 1, 1},
        {"fan at fanWarnBelow", [](Readings& r) { r.fan[0] = 3080; }, true, 0, 0},
        {"fan one rpm below", [](Readings& r) { r.fan[0] = 3079; }, true, 1, 0},
        {"fan stopped", [](Readings& r) { r.fan[0] = 0; }, true, 1, 1},
        {"fan stopped, unchecked", [](Readings& r) { r.fan[0] = 0; }, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ChipBench b(0x10);
        Limits(*b);
        row.set(b->readings);
        // The three watched channels share the switch, so the sums below also prove that the two
        // untouched ones raise nothing.
        b->settings.CheckVolt[3] = b->settings.CheckTemp[0] = b->settings.CheckFan[0] = row.checked;
        b->alarm.anyWarning = b->alarm.anyCritical = true;  // cleared by every evaluation
        EvaluateChannelTests(*b, false);
        const AlarmState& a = b->alarm;
        EXPECT_EQ(a.voltInWarning[3] + a.tempInWarning[0] + a.fanInWarning[0], row.warning);
        EXPECT_EQ(a.voltInCritical[3] + a.tempInCritical[0] + a.fanInCritical[0], row.critical);
        EXPECT_EQ(a.anyWarning, row.warning);
        EXPECT_EQ(a.anyCritical, row.critical);
    }
}

// A held evaluation neither sets nor clears a fan's flag: the old warning survives a healthy 4400
// rpm, and a stopped fan raises no summary flag. Passing true overrides the hold, and the same 0
// rpm is then critical.
TEST(ChannelTests, FanHoldSkipsFansUnlessTheMainWindowAsks) {
    ChipBench b(0x10);
    Limits(*b);
    b->settings.CheckFan[1] = 1;
    b->alarm.fanInWarning[1] = true;  // from the evaluation before the suspend
    b->alarm.fanHold = true;
    b->readings.fan[1] = 4400;
    EvaluateChannelTests(*b, false);
    EXPECT_TRUE(b->alarm.fanInWarning[1]);
    b->readings.fan[1] = 0;
    EvaluateChannelTests(*b, false);
    EXPECT_FALSE(b->alarm.anyWarning);
    EXPECT_FALSE(b->alarm.anyCritical);
    EvaluateChannelTests(*b, true);
    EXPECT_TRUE(b->alarm.fanInCritical[1]);
    EXPECT_TRUE(b->alarm.anyCritical);
}

}  // namespace
}  // namespace kelvora
