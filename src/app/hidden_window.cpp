#include "app/hidden_window.h"

#include <string>

#include "app/history_graph_read.h"
#include "hw/io_driver.h"
#include "logs/log_files.h"
#include "monitor/alarm_actions.h"
#include "monitor/monitor_cycle.h"
#include "monitor/refresh.h"
#include "monitor/speaker.h"
#include "platform/clock.h"
#include "platform/event_trace.h"
#include "platform/launcher.h"
#include "platform/notifier.h"
#include "sensors/fan_divisors.h"
#include "system.h"
#include "text/text_utf8.h"
#include "ui/dialog_model.h"
#include "ui/tooltip_text.h"
#include "ui/tray_icon.h"
#include "ui/tray_tick.h"

namespace kelvora {

HiddenWindow::HiddenWindow(System& s, MessageLoop& loop, FrontEnd& frontEnd)
    : s_(s), loop_(loop), frontEnd_(frontEnd), sheet_(frontEnd) {
    s_.host = this;
    frontEnd_.SetPropertySheetOwner(this);
}

HiddenWindow::~HiddenWindow() {
    // Another window may have become the host since, and its registration must stay.
    if (s_.host == this)
        s_.host = nullptr;
    frontEnd_.SetPropertySheetOwner(nullptr);
}

int64_t HiddenWindow::Now() const {
    return s_.platform.clock->MonotonicMs();
}

void HiddenWindow::PostCommand(int command) {
    Message m;
    m.kind = Message::Kind::Command;
    m.command = command;
    loop_.Post(m);
}

void HiddenWindow::PostMainWindowCommand(int command) {
    Message m;
    m.kind = Message::Kind::MainWindowCommand;
    m.command = command;
    loop_.Post(m);
}

void HiddenWindow::OnTimer(int id) {
    CheckPropertySheet();
    switch (id) {
        case kTimerMonitor:
            MonitorCycle(s_, CycleWindow::Hidden, true);
            frontEnd_.CycleDone(tray_);
            if (cycleListener_ != nullptr)
                cycleListener_->Evaluated(s_, true);
            RefreshHistoryGraph();
            TellLostLogEntries();
            break;
        case kTimerBlink:
            BlinkTick();
            break;
        case kTimerFanHold:
            EndFanHold();
            break;
        default:
            break;
    }
}

// A timer-driven cycle's new reading: the tooltip follows it, and the next tick
// redraws the icon (which hands the tooltip to the shell).
void HiddenWindow::ReadingTaken() {
    BuildToolTip(s_, tray_);
    tray_.iconDirty = 1;
}

void HiddenWindow::BlinkTick() {
    // The alarm step goes first: should it report BlinkEnded, iconDirty is set before
    // BlinkTickIcon decides on a redraw.
    BlinkTickAlarm(s_);
    IconDrawing d;
    if (!BlinkTickIcon(s_, tray_, d))
        return;
    TraceF(s_.platform.trace, "icon redraw %d%s", d.value, d.blinkOn ? " blink" : "");
    RedrawTrayIcon(s_, tray_, frontEnd_, frontEnd_);
    frontEnd_.TrayIconRedrawn(d.value, d.blinkOn);
}

void HiddenWindow::OnTrayMessage(int mouseMessage) {
    if (mouseMessage == kMouseLeftButtonDown) {
        OnTrayLeftButton();
    } else if (mouseMessage == kMouseRightButtonUp) {
        TraceF(s_.platform.trace, "tray menu");
        frontEnd_.ShowTrayMenu(TrayMenuPopup(s_.logs.historyLog != nullptr));
    }
}

void HiddenWindow::OnTrayLeftButton() {
    TrayIconImage& icon = tray_.image;
    if (FrameRed(icon)) {  // a warning has been shown since the last click
        ClearFrameRed(icon);
        RedrawTrayIcon(s_, tray_, frontEnd_, frontEnd_);
    }
    if (frontEnd_.MainWindowOpen()) {
        TraceF(s_.platform.trace, "tray click closes main window");
        PostMainWindowCommand(kCommandOk);
    } else {
        TraceF(s_.platform.trace, "tray click opens main window");
        PostCommand(kCommandOpen);
    }
}

void HiddenWindow::EndFanHold() {
    loop_.KillTimer(kTimerFanHold);
    s_.alarm.fanHold = false;
    TraceF(s_.platform.trace, "fan hold ends");
}

void HiddenWindow::OnCommand(int command) {
    switch (command) {
        case kCommandOpen:
            TraceF(s_.platform.trace, "command open");
            frontEnd_.OpenMainWindow();
            break;
        case kCommandProperties:
            frontEnd_.OpenPropertySheet();
            break;
        case kCommandViewEvent:
            ViewLog(kEventLogName, s_.logs.eventLog.get());
            break;
        case kCommandViewHistory:
            ViewLog(kHistoryLogName, s_.logs.historyLog.get());
            break;
        case kCommandViewGraph:
            ViewHistoryGraph();
            break;
        case kCommandClearEvent:
            ClearLog(false);
            break;
        case kCommandClearHistory:
            ClearLog(true);
            break;
        case kCommandExit:
            Destroy();
            break;
        default:
            break;
    }
}

// A log that lost entries (a full disk) is said in a box once the cycle is over, on
// a desktop: stderr has said it already, and a console has nothing else to show.
// Said again only after the log has taken an entry again.
void HiddenWindow::TellLostLogEntries() {
    const char* log = s_.logs.lossToTell;
    if (log == nullptr)
        return;
    s_.logs.lossToTell = nullptr;
    const std::string text = std::string(log) +
                             " cannot be written: entries are lost until the file takes them "
                             "again (is the disk full?)";
    TraceF(s_.platform.trace, "log lost: %s", text.c_str());
    if (frontEnd_.ShowsTrayIcon())
        s_.platform.notifier->MessageBox(text, "Kelvora", MessageIcon::Warning, MessageButtons::Ok);
}

// A viewer that cannot be started is said in a box, as a port access that fails: the
// user chose the command and would otherwise see nothing happen.
void HiddenWindow::ViewLog(const char* file, std::FILE* open) {
    Launcher* launcher = s_.platform.launcher;
    if (launcher == nullptr)
        return;
    const std::string failure = launcher->ViewFile(file, open);
    if (failure.empty())
        return;
    const std::string text = std::string(file) + " cannot be shown: " + failure;
    TraceF(s_.platform.trace, "view fails: %s", Cp1252ToUtf8(text).c_str());
    s_.platform.notifier->MessageBox(text, "Kelvora", MessageIcon::Warning, MessageButtons::Ok);
}

// The graph of the history log the program has open; the command is greyed without
// one, and does nothing if it comes all the same.
void HiddenWindow::ViewHistoryGraph() {
    std::FILE* log = s_.logs.historyLog.get();
    if (log == nullptr)
        return;
    TraceF(s_.platform.trace, "history graph opens");
    HistoryLogData data;
    graphLogSize_ = OpenLogSize(log);
    frontEnd_.ShowHistoryGraph(data, ReadOpenHistoryLog(log, data));
}

// An open graph is drawn again once the log has grown or shrunk (a record, a
// clear): the size of its file is looked at after each cycle, nothing more.
void HiddenWindow::RefreshHistoryGraph() {
    if (!frontEnd_.HistoryGraphOpen())
        return;
    std::FILE* log = s_.logs.historyLog.get();
    const int64_t size = OpenLogSize(log);
    if (size == graphLogSize_)
        return;
    graphLogSize_ = size;
    HistoryLogData data;
    const std::string note = ReadOpenHistoryLog(log, data);
    TraceF(s_.platform.trace, "history graph redrawn: %zu records", data.records.size());
    frontEnd_.RedrawHistoryGraph(data, note);
}

void HiddenWindow::ClearLog(bool history) {
    // Each log has its own flag, bound by reference so that the same code sets and clears it. An
    // open question about one log does not block a question about the other.
    bool& guard = history ? clearingHistory_ : clearingEvent_;
    if (guard)
        return;  // never a second confirmation over the first
    guard = true;
    const bool ok = s_.platform.notifier->MessageBox(
        history ? "Clear History Log?" : "Clear Event Log?", "Kelvora", MessageIcon::Question,
        MessageButtons::OkCancel);
    if (ok && history) {
        CloseHistoryLog(s_);
        OpenHistoryLog(s_, 1);
    } else if (ok) {
        CloseEventLog(s_);
        OpenEventLog(s_, 1);
    }
    guard = false;
}

void HiddenWindow::OnPower(PowerEvent event) {
    if (event == PowerEvent::Suspend) {
        TraceF(s_.platform.trace, "suspend");
        // Only the monitor timer stops; the blink timer is left running.
        loop_.KillTimer(kTimerMonitor);
    } else if (event == PowerEvent::Resume) {
        TraceF(s_.platform.trace, "resume");
        // Its result is not looked at: a failure has shown its own message, and the
        // timers run on as before the suspend.
        static_cast<void>(OpenIoDriver(s_));
        loop_.SetTimer(kTimerMonitor, kMonitorPeriodMs, Now());
        // With a 5000 ms cycle and a 10000 ms hold, the cycle due 5 seconds after the resume falls
        // inside the hold. EndFanHold clears the flag and kills this timer when it first fires,
        // which makes it one-shot.
        loop_.SetTimer(kTimerFanHold, kFanHoldMs, Now());
        s_.alarm.fanHold = true;
    }
}

void HiddenWindow::OpenPropertySheet() {
    if (sheet_.Open(s_)) {
        TraceF(s_.platform.trace, "property sheet opens");
    } else {
        TraceF(s_.platform.trace, "property sheet to the front");
    }
    frontEnd_.ShowPropertySheet(sheet_);
}

void HiddenWindow::CheckPropertySheet() {
    if (!sheet_.IsOpen() || sheet_.CurrentPage() != kNoCurrentPage)
        return;
    sheet_.Destroy();
    TraceF(s_.platform.trace, "property sheet closed");
    frontEnd_.PropertySheetDestroyed();
    OnPropertySheetClosed();
}

void HiddenWindow::OnPropertySheetClosed() {
    const Settings& st = s_.settings;
    WriteSensorTypes(s_, st.TempDiode[0], st.TempDiode[1], st.TempDiode[2]);
    ApplyLimits(s_);
    MonitorCycle(s_, CycleWindow::Hidden, false);
    if (cycleListener_ != nullptr)
        cycleListener_->Evaluated(s_, false);
}

void HiddenWindow::DispatchPosted() {
    Message m;
    CheckPropertySheet();
    // Quitting is tested before a message is taken, so whatever is queued behind an exit command
    // stays unhandled.
    while (!loop_.Quitting() && loop_.TakeMessage(m)) {
        CheckPropertySheet();
        if (m.kind == Message::Kind::Command)
            OnCommand(m.command);
        if (m.kind == Message::Kind::Power)
            OnPower(m.power);
        // The main window can have closed since the command was queued, for example by an earlier
        // OK in the same queue; the command is then dropped.
        if (m.kind == Message::Kind::MainWindowCommand && frontEnd_.MainWindowOpen())
            frontEnd_.MainWindowCommand(m.command);
    }
}

void HiddenWindow::Destroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    // The main window's selection has been in force since its clicks: it is stored as
    // closing the window stores it, whichever way the program ends (Exit, a signal,
    // the end of a simulated run).
    if (frontEnd_.MainWindowOpen())
        frontEnd_.MainWindowCommand(kCommandOk);
    loop_.KillAllTimers();
    SpeakerOff(s_);
    frontEnd_.RemoveTrayIcon();
    TraceF(s_.platform.trace, "exit");
    loop_.Quit(0);
}

}  // namespace kelvora
