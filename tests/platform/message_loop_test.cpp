// The message loop's timers: a timer that fell behind fires once and keeps its
// period; timers due at the same time go in the order of their ids.
#include "platform/message_loop.h"

#include <gtest/gtest.h>

#include "app/hidden_window.h"

namespace kelvora {
namespace {

TEST(MessageLoop, ATimerThatFellBehindFiresOnceAndKeepsItsPeriod) {
    MessageLoop loop;
    loop.SetTimer(kTimerMonitor, 5000, 0);
    int id = 0;
    EXPECT_FALSE(loop.TakeDueTimer(4999, id));
    ASSERT_TRUE(loop.TakeDueTimer(17000, id));
    EXPECT_EQ(id, kTimerMonitor);
    EXPECT_FALSE(loop.TakeDueTimer(17000, id));
    EXPECT_EQ(loop.DueOf(kTimerMonitor), 22000);
}

TEST(MessageLoop, EqualDueTimesGoInTimerOrder) {
    MessageLoop loop;
    loop.SetTimer(kTimerBlink, 200, 4800);
    loop.SetTimer(kTimerMonitor, 5000, 0);
    int first = 0, second = 0;
    ASSERT_TRUE(loop.TakeDueTimer(5000, first));
    ASSERT_TRUE(loop.TakeDueTimer(5000, second));
    EXPECT_EQ(first, kTimerMonitor);
    EXPECT_EQ(second, kTimerBlink);
}

}  // namespace
}  // namespace kelvora
