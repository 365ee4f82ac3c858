/*
 * Runs one monitoring pass: takes a reading if a timer asked for it, tests the readings, counts
 * consecutive bad passes, refreshes the main window and then acts on the counts. Each step uses
 * the state in System that the step before it left, so the order is fixed.
 */
#include "monitor/monitor_cycle.h"

#include "logs/log_files.h"
#include "monitor/alarm_actions.h"
#include "monitor/channel_tests.h"
#include "monitor/monitor_host.h"
#include "monitor/refresh.h"
#include "platform/event_trace.h"
#include "system.h"

namespace kelvora {

namespace {

bool MainWindowOpen(System& s) {
    return s.host != nullptr && s.host->MainWindowOpen();
}

void TakeReading(System& s) {
    RefreshReadings(s);
    if (s.host != nullptr)
        s.host->ReadingTaken();
    if (s.settings.Log[1] != 0)
        WriteHistoryRecord(s);
}

void CountConsecutive(AlarmState& a) {
    // One good pass starts the count again: bad, bad, good, bad counts 1, 2, 0, 1. Passes without
    // a timer message count too.
    a.warningCount = a.anyWarning ? a.warningCount + 1 : 0;
    a.criticalCount = a.anyCritical ? a.criticalCount + 1 : 0;
}

}  // namespace

void MonitorCycle(System& s, CycleWindow window, bool timerMessage) {
    if (timerMessage)
        TakeReading(s);
    // A main window that is closed has no handle: then only fanHold decides.
    EvaluateChannelTests(s, window == CycleWindow::Main && MainWindowOpen(s));
    CountConsecutive(s.alarm);
    TraceF(s.platform.trace, "cycle %s warningCount=%d criticalCount=%d",
           timerMessage ? "timer" : "evaluation", s.alarm.warningCount, s.alarm.criticalCount);
    if (MainWindowOpen(s))
        s.host->RefreshMainWindow();
    // Comes before the critical actions, whose log note is appended to the entry written here.
    if (s.alarm.warningCount >= 2 && timerMessage)
        WarningActions(s);
    if (s.alarm.criticalCount >= 7 && s.settings.SuspendCritical != 0)
        CriticalActions(s);
}

}  // namespace kelvora
