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

// The counters count monitor cycles: a timer-driven cycle advances a condition it
// finds and ends one it does not. An evaluation between cycles (a check-box click,
// the property sheet closed) may end a condition (the channel unchecked, a limit
// raised) but never advances one, so that no number of clicks brings the warning or
// critical actions nearer than the cycles do.
void CountConsecutive(AlarmState& a, bool timerMessage) {
    if (!a.anyWarning)
        a.warningCount = 0;
    else if (timerMessage)
        ++a.warningCount;
    if (!a.anyCritical)
        a.criticalCount = 0;
    else if (timerMessage)
        ++a.criticalCount;
}

}  // namespace

void MonitorCycle(System& s, CycleWindow window, bool timerMessage) {
    if (timerMessage)
        TakeReading(s);
    // A main window that is closed has no handle: then only fanHold decides.
    EvaluateChannelTests(s, window == CycleWindow::Main && MainWindowOpen(s));
    CountConsecutive(s.alarm, timerMessage);
    TraceF(s.platform.trace, "cycle %s warningCount=%d criticalCount=%d",
           timerMessage ? "timer" : "evaluation", s.alarm.warningCount, s.alarm.criticalCount);
    if (MainWindowOpen(s))
        s.host->RefreshMainWindow();
    // The actions belong to the cycle that counted: an evaluation acts on nothing.
    if (!timerMessage)
        return;
    if (s.alarm.warningCount >= 2)
        WarningActions(s);
    if (s.alarm.criticalCount >= 7 && s.settings.SuspendCritical != 0)
        CriticalActions(s);
}

}  // namespace kelvora
