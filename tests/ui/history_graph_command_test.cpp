// "View &Graph" of the tray menu's Logs: greyed without a history log, and a graph of
// the open log that is drawn again when a record is added or the log is cleared.
#include <gtest/gtest.h>

#include "support/work_dir.h"
#include "ui/desktop_rig.h"

namespace kelvora {
namespace {

// A record every cycle.
void LogEveryCycle(test::DesktopRig& rig) {
    rig.s.settings.Log[1] = 1;
    rig.s.settings.LogInterval = 0;
    rig.s.settings.LogIntervalSec = 1;
}

TEST(HistoryGraphCommand, TheItemIsGreyedOnlyWithoutAHistoryLog) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.Start();
    rig.window.OnTrayMessage(kMouseRightButtonUp);
    ASSERT_EQ(rig.frontEnd.menus, 1);
    EXPECT_FALSE(MenuCommandGreyed(rig.frontEnd.lastMenu, kCommandViewGraph));
    CloseHistoryLog(rig.s);  // as when the log could not be opened
    rig.window.OnTrayMessage(kMouseRightButtonUp);
    ASSERT_EQ(rig.frontEnd.menus, 2);
    EXPECT_TRUE(MenuCommandGreyed(rig.frontEnd.lastMenu, kCommandViewGraph));
    EXPECT_FALSE(MenuCommandGreyed(rig.frontEnd.lastMenu, kCommandViewHistory));
    // The command itself, should it come, opens nothing.
    rig.window.OnCommand(kCommandViewGraph);
    EXPECT_EQ(rig.frontEnd.graphShows, 0);
}

TEST(HistoryGraphCommand, TheGraphIsDrawnAgainWhenARecordIsAdded) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    LogEveryCycle(rig);
    rig.Start();  // the first cycle writes the first record
    rig.window.OnCommand(kCommandViewGraph);
    ASSERT_EQ(rig.frontEnd.graphShows, 1);
    EXPECT_EQ(rig.frontEnd.graphRecords, 1u);
    EXPECT_EQ(rig.frontEnd.graphNote, "");
    rig.RunToMs(5000);
    EXPECT_EQ(rig.frontEnd.graphRedraws, 1);
    EXPECT_EQ(rig.frontEnd.graphRecords, 2u);
    rig.RunToMs(15000);
    EXPECT_EQ(rig.frontEnd.graphRedraws, 3);
    EXPECT_EQ(rig.frontEnd.graphRecords, 4u);
}

TEST(HistoryGraphCommand, NoNewRecordNoRedrawAndAClearedLogIsSaidSo) {
    test::ScopedWorkDir dir;
    test::DesktopRig rig;
    rig.s.settings.Log[1] = 1;
    rig.s.settings.LogInterval = 10;  // one record at once, the next in ten minutes
    rig.Start();
    rig.window.OnCommand(kCommandViewGraph);
    ASSERT_EQ(rig.frontEnd.graphRecords, 1u);
    rig.RunToMs(20000);
    EXPECT_EQ(rig.frontEnd.graphRedraws, 0);
    CloseHistoryLog(rig.s);
    OpenHistoryLog(rig.s, 1);  // what Clear History does once confirmed
    rig.RunToMs(25000);
    EXPECT_EQ(rig.frontEnd.graphRedraws, 1);
    EXPECT_EQ(rig.frontEnd.graphRecords, 0u);
    EXPECT_EQ(rig.frontEnd.graphNote, "the history log holds no history records");
}

}  // namespace
}  // namespace kelvora
