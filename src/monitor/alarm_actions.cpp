#include "monitor/alarm_actions.h"

#include <cstdio>

#include "logs/log_files.h"
#include "monitor/monitor_host.h"
#include "monitor/speaker.h"
#include "platform/event_trace.h"
#include "platform/launcher.h"
#include "platform/power.h"
#include "system.h"
#include "text/text_utf8.h"

namespace kelvora {

namespace {

constexpr int32_t kSuspend = 1;
constexpr int32_t kShutdown = 2;
constexpr uint32_t kWarningToneHz = 1000;

bool MainWindowOpen(System& s) {
    return s.host != nullptr && s.host->MainWindowOpen();
}

void RunUserProgram(System& s, const char* path) {
    if (s.platform.trace != nullptr)  // the trace is UTF-8; the path is the file system's
        TraceF(s.platform.trace, "program run \"%s\"", FileNameToUtf8(path).c_str());
    if (s.platform.launcher != nullptr)
        s.platform.launcher->RunProgram(path);
}

// The note of a critical action, appended to the warning entry of the same cycle.
void WriteCriticalLine(System& s) {
    std::FILE* f = s.logs.eventLog.get();
    if (f == nullptr)
        return;
    const Settings& st = s.settings;
    std::fputs("  Critical Event, ", f);
    bool noted = false;
    if (s.alarm.criticalCount == 7 && st.CriticalExec != 0) {
        std::fputs("Program executed\n\n", f);
        noted = true;
    }
    if (st.SuspendCritical == kSuspend || st.SuspendCritical == kShutdown) {
        std::fputs(st.SuspendCritical == kSuspend ? "System Suspended\n\n" : "System Shutdown\n\n",
                   f);
        noted = true;
    }
    // A SuspendCritical outside the three choices (typed into the registry by hand)
    // names no action; the entry still ends, so the next one starts on its own line.
    if (!noted)
        std::fputs("\n\n", f);
    FlushLogEntry(s, f);
}

void RequestSuspend(System& s) {
    TraceF(s.platform.trace, "power request suspend");
    if (s.platform.power != nullptr)
        s.platform.power->Suspend();
    // Whatever the answer: a condition still there after the resume needs seven
    // new cycles before the next attempt.
    s.alarm.criticalCount = 0;
}

void RequestShutdown(System& s) {
    TraceF(s.platform.trace, "power request shutdown");
    if (s.platform.power == nullptr)
        return;
    if (s.hw.NtMajorVersion != 0)
        s.platform.power->EnableShutdownPrivilege();
    s.platform.power->ForcedPowerOff();
}

}  // namespace

void WarningActions(System& s) {
    const Settings& st = s.settings;
    // MainWindowOpen is also false when there is no host, so the host is tested again before it is
    // used.
    if (!MainWindowOpen(s) && st.WarningTop != 0 && s.host != nullptr) {
        TraceF(s.platform.trace, "warning action open main window");
        s.host->PostCommand(kCommandOpen);
    }
    // The count equals 2 in one cycle of an unbroken run, so a lasting warning starts the program
    // at most once; the event entry below has no such limit.
    if (st.WarningExec != 0 && s.alarm.warningCount == 2) {
        TraceF(s.platform.trace, "warning action program");
        RunUserProgram(s, st.WarningExecPath);
    }
    if (st.Log[0] != 0) {
        TraceF(s.platform.trace, "warning action event entry");
        WriteEventEntry(s);
    }
}

void CriticalActions(System& s) {
    const Settings& st = s.settings;
    TraceF(s.platform.trace, "critical action count=%d SuspendCritical=%d", s.alarm.criticalCount,
           st.SuspendCritical);
    // A tone keeps sounding until the gate is closed, so it is silenced before a suspend or
    // shutdown stops the ticks that would do it.
    if (st.SuspendCritical < 3)
        SpeakerOff(s);
    // The note must precede the power request: RequestSuspend resets the count that the note
    // tests, and after a power-off nothing more can be written.
    if (st.Log[0] != 0)
        WriteCriticalLine(s);
    if (s.alarm.criticalCount == 7 && st.CriticalExec != 0)
        RunUserProgram(s, st.CriticalExecPath);
    if (st.SuspendCritical == kSuspend)
        RequestSuspend(s);
    if (st.SuspendCritical == kShutdown)
        RequestShutdown(s);
}

void BlinkTickAlarm(System& s) {
    AlarmState& a = s.alarm;
    if (a.warningCount > 1) {
        // Flipping the phase on each tick gives 200 ms of tone, then 200 ms of silence.
        a.blinkPhase = !a.blinkPhase;
        if (a.blinkPhase && s.settings.WarningBeep != 0) {
            SpeakerPrepare(s);
            // 1193182 / 1000 gives the divisor 1193 (0x04A9), sent as 0xA9 then 0x04;
            // SpeakerPrepare has to come first to select that byte order.
            SpeakerTone(s, kWarningToneHz);
        } else {
            SpeakerOff(s);
        }
        if (MainWindowOpen(s))
            s.host->RefreshMainWindow();
    } else if (a.blinkPhase) {
        // Clearing the phase makes this branch run once per blink. When the warning ends on a dark
        // phase, the speaker is already off.
        a.blinkPhase = false;
        if (s.host != nullptr)
            s.host->BlinkEnded();
        SpeakerOff(s);
    }
}

}  // namespace kelvora
