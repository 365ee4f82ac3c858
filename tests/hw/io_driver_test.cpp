/*
 * Runs OpenIoDriver on small simulated boards and compares its result, the NT major version left
 * in the hardware state and the messages shown to the user.
 */
#include "hw/io_driver.h"

#include <gtest/gtest.h>

#include "support/sim_system.h"

namespace kelvora {
namespace {

struct DriverCase {
    const char* board;
    int result;
    int ntMajor;
    size_t messages;
};

TEST(OpenIoDriver, FollowsThePlatformAndTheDriver) {
    // The 9x board also declares nt_major 4 but expects 0, so the platform outweighs the number.
    const DriverCase cases[] = {
        {R"({"name": "a", "platform": "9x", "nt_major": 4, "giveio": false})", 1, 0, 0},
        {R"({"name": "b", "platform": "nt", "nt_major": 4})", 1, 4, 0},
        {R"({"name": "c", "nt_major": 5, "giveio": false})", 0, 5, 1},
    };
    for (const auto& c : cases) {
        test::SimSystem s(c.board);
        EXPECT_EQ(OpenIoDriver(*s), c.result) << c.board;
        EXPECT_EQ(s->hw.NtMajorVersion, c.ntMajor) << c.board;
        // A wrong count ends the test here, so shown[0] exists when it is read below.
        ASSERT_EQ(s.seams.notifier.shown.size(), c.messages) << c.board;
        if (c.messages) {
            EXPECT_EQ(s.seams.notifier.shown[0], "Kelvora: Unable to open giveio.sys driver");
        }
    }
}

}  // namespace
}  // namespace kelvora
