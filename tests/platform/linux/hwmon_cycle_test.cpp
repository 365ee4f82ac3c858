// A monitor cycle on the hwmon source of the 16-device server: the sixteen channels read
// the tree's values, and the cycle allocates nothing in the program's own code
// (libsensors' own reads of sysfs use the C library's buffers, not the program's).
#include <gtest/gtest.h>

#include "monitor/channel_tests.h"
#include "monitor/refresh.h"
#include "support/allocation_counter.h"
#include "support/hwmon_system.h"
#include "support/hwmon_tree.h"

namespace kelvora {
namespace {

TEST(HwmonCycle, ACycleOnTheServerReadsItsChannelsAndAllocatesNothing) {
    KELVORA_IN_HWMON_TREE({"server"});
    test::HwmonSystem h(test::ServerTreeMapping());
    ASSERT_NE(h.source, nullptr) << h.error;
    System& s = *h.sim;
    RefreshReadings(s);
    EvaluateChannelTests(s, false);
    size_t allocations = 0;
    {
        test::AllocationCounter c;
        for (int cycle = 0; cycle < 10; ++cycle) {
            RefreshReadings(s);
            EvaluateChannelTests(s, false);
        }
        allocations = c.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // The NCT6779D's in0 and in8, SYSTIN, the first package, the disks, the fans.
    EXPECT_DOUBLE_EQ(s.readings.volt[0], 0.912);
    EXPECT_DOUBLE_EQ(s.readings.volt[8], 3.152);
    EXPECT_DOUBLE_EQ(s.readings.temp[0], 30.0);
    EXPECT_DOUBLE_EQ(s.readings.temp[1], 44.0);
    EXPECT_DOUBLE_EQ(s.readings.temp[2], 41.85);
    EXPECT_DOUBLE_EQ(s.readings.temp[3], 29.0);
    EXPECT_EQ(s.readings.fan[0], 3900);
    EXPECT_EQ(s.readings.fan[1], 4050);
    EXPECT_EQ(s.readings.fan[2], 3825);
}

}  // namespace
}  // namespace kelvora
