#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "platform/linux/lock_file_instance.h"
#include "support/monitor_rig.h"
#include "support/temp_dir.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

TEST(HiddenWindow, ClosingThePropertySheetEvaluatesTheNewLimitsWithoutAReading) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.s.settings.Log[1] = 1;
    rig.s.settings.LogInterval = 0;
    rig.s.settings.LogIntervalSec = 1;
    rig.Start();
    rig.NextCycle(45);
    ASSERT_EQ(rig.s.alarm.warningCount, 0);
    const int cycles = rig.trace.Count("cycle timer");
    rig.s.settings.TempUpper[0] = 44;   // lowered on the Temperature page
    rig.s.settings.TempOffset[0] = 30;  // would read 30 on a new reading
    rig.window.OnPropertySheetClosed();
    EXPECT_EQ(rig.s.readings.tempWarn[0], 44);
    EXPECT_TRUE(rig.s.alarm.tempInWarning[0]);  // the 45 of the last reading
    EXPECT_TRUE(rig.s.alarm.anyWarning);
    EXPECT_EQ(rig.trace.Count("cycle timer"), cycles);
    // The evaluation counts no cycle: the warning's count starts with the next one.
    EXPECT_EQ(rig.trace.Count("cycle evaluation warningCount=0"), 1);
    rig.window.OnPropertySheetClosed();
    EXPECT_EQ(rig.s.alarm.warningCount, 0);
    EXPECT_EQ(rig.frontEnd.opens, 0);
    rig.NextCycle(45);
    EXPECT_EQ(rig.s.alarm.warningCount, 1);
}

TEST(HiddenWindow, SuspendStopsTheCyclesUntilTheResume) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.Start();
    rig.RunTo(2);
    rig.window.OnPower(PowerEvent::Suspend);
    const int cycles = rig.trace.Count("cycle timer");
    rig.RunTo(30);
    EXPECT_EQ(rig.trace.Count("cycle timer"), cycles);
    EXPECT_TRUE(rig.loop.TimerRunning(kTimerBlink));  // only timer 1 stops
    rig.window.OnPower(PowerEvent::Resume);
    rig.RunTo(35);
    EXPECT_EQ(rig.trace.Count("cycle timer"), cycles + 1);
}

// The last "icon redraw" line of the trace.
std::string LastRedraw(const test::RecordingTrace& trace) {
    for (auto it = trace.lines.rbegin(); it != trace.lines.rend(); ++it) {
        if (it->rfind("icon redraw", 0) == 0)
            return *it;
    }
    return "";
}

// Every timer-driven reading reaches the tray: the tooltip follows it at once and the
// next tick redraws the icon, even when the icon would not move on.
TEST(HiddenWindow, EachReadingRebuildsTheTooltipAndRedrawsTheIconOnce) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.s.settings.TempNames[0] = "MB";
    rig.s.settings.TempToolTip[0] = 1;
    rig.s.settings.TempStatusIcon[0] = 1;
    rig.s.settings.TempSwapInterval = 10;  // moves at 0.2 s and 10.2 s
    rig.Start();
    rig.RunTo(4.9);
    const int before = rig.frontEnd.redraws;
    rig.NextCycle(44);  // the cycle at 5 s and the tick with it
    EXPECT_STREQ(rig.window.Tray().toolTip,
                 "MB:44.0\xB0"
                 "C");
    EXPECT_EQ(rig.frontEnd.redraws, before + 1);
    EXPECT_EQ(LastRedraw(rig.trace), "icon redraw 44");
    rig.RunTo(9.9);
    EXPECT_EQ(rig.frontEnd.redraws, before + 1);
}

// A warning that ends outside a reading (new limits from the property sheet) while the
// icon shows its blink colours: the next tick redraws it once in its steady colours.
TEST(HiddenWindow, AnEndedBlinkRedrawsTheIconInItsSteadyColours) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.s.settings.WarningBlink = 1;
    rig.s.settings.TempStatusIcon[0] = 1;
    rig.s.settings.TempSwapInterval = 7;  // moves at 0.2 s, 7.2 s and 14.2 s
    rig.Start();
    rig.NextCycle(55);
    rig.NextCycle(55);  // the second warning cycle at 10 s; its tick blinks
    ASSERT_EQ(LastRedraw(rig.trace), "icon redraw 55 blink");
    rig.s.settings.TempUpper[0] = 70;
    rig.s.settings.TempCritical[0] = 80;
    rig.window.OnPropertySheetClosed();
    ASSERT_EQ(rig.s.alarm.warningCount, 0);
    const int before = rig.frontEnd.redraws;
    rig.RunTo(10.2);
    EXPECT_EQ(rig.frontEnd.redraws, before + 1);
    EXPECT_EQ(LastRedraw(rig.trace), "icon redraw 55");
    rig.RunTo(10.9);
    EXPECT_EQ(rig.frontEnd.redraws, before + 1);
}

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstEnds) {
    test::TempDir tmp;
    const std::string path = tmp.File("kelvora.lock");
    auto first = std::make_unique<linux_platform::LockFileInstance>(path);
    ASSERT_TRUE(first->Acquire());
    linux_platform::LockFileInstance second(path);
    EXPECT_FALSE(second.Acquire());
    first.reset();
    EXPECT_TRUE(second.Acquire());
}

// The real-time loop: a second monitor exits 0 at once, saying only that Kelvora is
// already running; SIGTERM ends the first through the destroy sequence, with exit
// code 0.
TEST(RealTimeProgram, SecondInstanceLeavesAndSigtermEndsTheFirst) {
    test::ScopedWorkDir dir;
    const std::string env = "XDG_RUNTIME_DIR=\"$PWD\" KELVORA_REGISTRY=\"$PWD/r.reg\" ";
    const std::string bin = std::string(KELVORA_BINARY);
    const std::string script =
        env + bin + " --ui none --trace > first.txt & pid=$!\n" +
        "n=0; while [ ! -s first.txt ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n" + env +
        bin + " --ui console > second.txt 2> second.err; echo $? > second.code\n" +
        "kill -TERM $pid; wait $pid; echo $? > first.code\n";
    test::WriteText("run.sh", script);
    ASSERT_EQ(std::system("sh run.sh"), 0);
    EXPECT_EQ(test::ReadText("second.code"), "0\n");
    EXPECT_EQ(test::ReadText("second.txt"), "");
    EXPECT_EQ(test::ReadText("second.err"), "kelvora: Kelvora is already running\n");
    EXPECT_EQ(test::ReadText("first.code"), "0\n");
    const std::string trace = test::ReadText("first.txt");
    EXPECT_NE(trace.find(" cycle timer warningCount="), std::string::npos) << trace;
    EXPECT_NE(trace.find(" exit\n"), std::string::npos) << trace;
}

}  // namespace
}  // namespace kelvora
