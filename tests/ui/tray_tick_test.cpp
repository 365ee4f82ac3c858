#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "support/sim_system.h"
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

INSTANTIATE_TEST_SUITE_P(
    Cases, IconSwap,
    ::testing::Values(SwapCase{"OneSecondIsFiveTicks", 1, 7, {0, 0, 0, 0, 0, 2, 2}},
                      SwapCase{"ZeroMovesEveryTick", 0, 4, {0, 2, 0, 2}},
                      SwapCase{"NegativeMovesEveryTick", -3, 4, {0, 2, 0, 2}},
                      SwapCase{"MostNegativeMovesEveryTick", INT32_MIN, 4, {0, 2, 0, 2}},
                      SwapCase{"LargestStaysPut", INT32_MAX, 4, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoundCase {
    double celsius;
    char units;
    int shown;
};

// v + 0.5 truncated towards zero; values no int holds keep their sign.
TEST(IconValue, RoundsTheDisplayedValueAndKeepsTheSignOfHugeOnes) {
    const RoundCase cases[] = {
        {45.4, 'C', 45},        {45.5, 'C', 46},        {-3.7, 'C', -3},
        {40.0, 'F', 104},       {3.0e9, 'C', INT_MAX},  {2147483647.0, 'F', INT_MAX},
        {-3.0e9, 'C', INT_MIN}, {std::nan(""), 'C', 0},
    };
    for (const RoundCase& c : cases) {
        test::SimSystem sys("{}");
        System& s = *sys;
        s.settings.TempUnits = c.units;
        TrayState tray;
        tray.iconPosition = 1;
        s.readings.temp[1] = c.celsius;
        EXPECT_EQ(CurrentIconDrawing(s, tray).value, c.shown) << c.celsius << c.units;
    }
}

}  // namespace
}  // namespace kelvora
