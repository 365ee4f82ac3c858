#pragma once

#include <cstdint>
#include <cstdio>

#include "app/cycle_listener.h"
#include "monitor/monitor_host.h"
#include "platform/loop_window.h"
#include "platform/message_loop.h"
#include "platform/power.h"
#include "ui/front_end.h"
#include "ui/property_sheet.h"
#include "ui/property_sheet_entry.h"
#include "ui/tray_menu.h"
#include "ui/tray_state.h"

namespace kelvora {

struct System;

// The hidden window's timers.
inline constexpr int kTimerMonitor = 1;  // 5000 ms, the monitor cycle
inline constexpr int kTimerBlink = 2;    // 200 ms, blink and speaker rhythm, icon
inline constexpr int kTimerFanHold = 3;  // 10000 ms once after a resume
inline constexpr int64_t kMonitorPeriodMs = 5000;
inline constexpr int64_t kBlinkPeriodMs = 200;
inline constexpr int64_t kFanHoldMs = 10000;

// The never-shown window that owns the timers, the tray icon and the property
// sheet: its window procedure. Timer, command and power messages come in through
// the driver of the message loop.
class HiddenWindow : public MonitorHost, public LoopWindow, public PropertySheetEntry {
  public:
    HiddenWindow(System& s, MessageLoop& loop, FrontEnd& frontEnd);
    ~HiddenWindow() override;

    void OnTimer(int id) override;
    // The tray message: the mouse message the shell sends for the icon. A left
    // button press takes the red frame away and toggles the main window; a right
    // button release shows the tray menu.
    void OnTrayMessage(int mouseMessage);
    void OnCommand(int command);
    void OnPower(PowerEvent event) override;
    // The property sheet has closed (OK or Cancel): the chip's sensor types, the
    // limits and the history timing follow the settings, and the alarm state is
    // evaluated against them without a new reading.
    void OnPropertySheetClosed();
    // The message loop's look at the sheet before each message: a sheet that the
    // user has closed answers no current page; it is destroyed and its settings are
    // put in force (OnPropertySheetClosed).
    void CheckPropertySheet();
    // PropertySheetEntry: opens the sheet, or brings the open one to the front.
    void OpenPropertySheet() override;
    PropertySheet& Sheet() { return sheet_; }
    bool PropertySheetOpen() const { return sheet_.IsOpen(); }
    // Queues a command for the main window (it takes it when the window exists).
    void PostMainWindowCommand(int command);
    // Takes every posted message in turn.
    void DispatchPosted() override;
    // The destroy sequence: an open main window closed (which stores its channel
    // selection), timers stopped, speaker off, tray icon removed, quit.
    void Destroy() override;

    // MonitorHost.
    bool MainWindowOpen() override { return frontEnd_.MainWindowOpen(); }
    void RefreshMainWindow() override { frontEnd_.RefreshMainWindow(); }
    void PostCommand(int command) override;
    void ReadingTaken() override;
    void BlinkEnded() override { tray_.iconDirty = 1; }

    int64_t Now() const;
    // The tray record: the tooltip and the icon's position and redraw state.
    const TrayState& Tray() const { return tray_; }
    // Told after each evaluation, once the front end has been (null: no one).
    void SetCycleListener(CycleListener* listener) { cycleListener_ = listener; }

  private:
    void BlinkTick();
    void OnTrayLeftButton();
    void ViewLog(const char* file, std::FILE* open);
    void TellLostLogEntries();
    void ClearLog(bool history);
    void ViewHistoryGraph();
    void RefreshHistoryGraph();
    void EndFanHold();

    System& s_;
    MessageLoop& loop_;
    FrontEnd& frontEnd_;
    PropertySheet sheet_;
    TrayState tray_;
    bool clearingEvent_ = false;
    bool clearingHistory_ = false;
    bool destroyed_ = false;
    CycleListener* cycleListener_ = nullptr;
    int64_t graphLogSize_ = -1;  // the size of the history log the graph last drew
};

}  // namespace kelvora
