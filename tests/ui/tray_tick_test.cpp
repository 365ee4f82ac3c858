/*
 * Checks the two halves of a tray tick: which temperature the icon stands on, and which number it
 * is to show. BlinkTickIcon is called repeatedly on one TrayState, whose iconPosition is noted
 * after each call. CurrentIconDrawing is called once per case, on a chosen position and reading,
 * for the value and its negative mark.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "support/sim_system.h"
#include "support/test_names.h"
#include "ui/tray_state.h"
#include "ui/tray_tick.h"

namespace kelvora {
namespace {

struct SwapCase {
    const char* name;
    int32_t swapSeconds;  // TempSwapInterval as stored, even outside 1 to 10
    int ticks;
    std::vector<int> positions;  // iconPosition after each tick
};

class IconSwap : public ::testing::TestWithParam<SwapCase> {};

// Temperatures 0 and 2 are switched on, so a swap goes from 0 to 2 and back, skipping 1. The tray
// lives outside the loop because it carries the position from tick to tick, while the drawing is
// new each time.
TEST_P(IconSwap, MovesOnAfterTheStoredIntervalWhateverItsValue) {
    const SwapCase& c = GetParam();
    test::SimSystem sys("{}");
    System& s = *sys;
    s.settings.TempStatusIcon[0] = 1;
    s.settings.TempStatusIcon[2] = 1;
    s.settings.TempSwapInterval = c.swapSeconds;
    TrayState tray;
    std::vector<int> positions;
    for (int i = 0; i < c.ticks; ++i) {
        IconDrawing d;
        BlinkTickIcon(s, tray, d);
        positions.push_back(tray.iconPosition);
    }
    EXPECT_EQ(positions, c.positions);
}

// One second lasts five ticks: the first five leave the icon on 0 and the sixth moves it to 2.
// Zero and negative intervals move on at each tick after the first. At five ticks a second the
// largest interval no longer fits in 32 bits, so a wrapped product could cause an early swap; the
// icon has to stay on 0.
INSTANTIATE_TEST_SUITE_P(Cases, IconSwap,
                         ::testing::Values(SwapCase{.name = "OneSecondIsFiveTicks",
                                                    .swapSeconds = 1,
                                                    .ticks = 7,
                                                    .positions = {0, 0, 0, 0, 0, 2, 2}},
                                           SwapCase{.name = "ZeroMovesEveryTick",
                                                    .swapSeconds = 0,
                                                    .ticks = 4,
                                                    .positions = {0, 2, 0, 2}},
                                           SwapCase{.name = "NegativeMovesEveryTick",
                                                    .swapSeconds = -3,
                                                    .ticks = 4,
                                                    .positions = {0, 2, 0, 2}},
                                           SwapCase{.name = "MostNegativeMovesEveryTick",
                                                    .swapSeconds = INT32_MIN,
                                                    .ticks = 4,
                                                    .positions = {0, 2, 0, 2}},
                                           SwapCase{.name = "LargestStaysPut",
                                                    .swapSeconds = INT32_MAX,
                                                    .ticks = 4,
                                                    .positions = {0, 0, 0, 0}}),
                         test::CaseName());

struct RoundCase {
    double celsius;
    char units;
    int shown;
    // Defaults to false, so only the cases below zero spell it out.
    bool negative = false;
};

// The magnitude rounded half up, with the value's sign, so a negative value is
// rounded as its positive twin; every value below zero is marked negative, even one
// that rounds to 0. Values no int holds keep their sign.
TEST(IconValue, RoundsTheMagnitudeAndMarksEveryValueBelowZero) {
    // -45.5 is rounded as 45.5, to 46, and gets its sign back: -46. -0.4 gives 0 yet is marked
    // negative, while -0.0 is not below zero and is not marked. 2147483647 fits an int as Celsius
    // but is about 3.87e9 in Fahrenheit, so the limit has to apply after the conversion.
    // Not-a-number gives 0 without the mark.
    const RoundCase cases[] = {
        {.celsius = 45.4, .units = 'C', .shown = 45},
        {.celsius = 45.5, .units = 'C', .shown = 46},
        {.celsius = -3.7, .units = 'C', .shown = -4, .negative = true},
        {.celsius = -1.0, .units = 'C', .shown = -1, .negative = true},
        {.celsius = -5.0, .units = 'C', .shown = -5, .negative = true},
        {.celsius = -99.0, .units = 'C', .shown = -99, .negative = true},
        {.celsius = -45.5, .units = 'C', .shown = -46, .negative = true},
        {.celsius = -0.4, .units = 'C', .shown = 0, .negative = true},
        {.celsius = -0.0, .units = 'C', .shown = 0},
        {.celsius = -20.0, .units = 'F', .shown = -4, .negative = true},
        {.celsius = 40.0, .units = 'F', .shown = 104},
        {.celsius = 3.0e9, .units = 'C', .shown = INT_MAX},
        {.celsius = 2147483647.0, .units = 'F', .shown = INT_MAX},
        {.celsius = -3.0e9, .units = 'C', .shown = INT_MIN, .negative = true},
        {.celsius = std::nan(""), .units = 'C', .shown = 0},
    };
    for (const RoundCase& c : cases) {
        test::SimSystem sys("{}");
        System& s = *sys;
        s.settings.TempUnits = c.units;
        TrayState tray;
        // A position other than 0, with the reading stored at the same index, shows that the
        // position picks the temperature.
        tray.iconPosition = 1;
        s.readings.temp[1] = c.celsius;
        const IconDrawing d = CurrentIconDrawing(s, tray);
        EXPECT_EQ(d.value, c.shown) << c.celsius << c.units;
        EXPECT_EQ(d.negative, c.negative) << c.celsius << c.units;
    }
}

}  // namespace
}  // namespace kelvora
