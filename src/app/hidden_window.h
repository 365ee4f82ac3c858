#pragma once

#include "app/front_end.h"
#include "app/message_loop.h"
#include "monitor/monitor_host.h"

namespace kelvora {

struct System;

// Commands of the tray menu.
inline constexpr int kCommandExit = 40019;
inline constexpr int kCommandProperties = 40022;
inline constexpr int kCommandViewEvent = 40024;
inline constexpr int kCommandViewHistory = 40025;
inline constexpr int kCommandClearEvent = 40026;
inline constexpr int kCommandClearHistory = 40027;

// The never-shown window that owns the timers: its window procedure. Timer,
// command and power messages come in through the driver of the message loop.
class HiddenWindow : public MonitorHost {
  public:
    HiddenWindow(System& s, MessageLoop& loop, FrontEnd& frontEnd);
    ~HiddenWindow() override;

    void OnTimer(int id);
    void OnCommand(int command);
    void OnPower(PowerEvent event);
    // The property sheet has closed (OK or Cancel): the chip's sensor types, the
    // limits and the history timing follow the settings, and the alarm state is
    // evaluated against them without a new reading.
    void OnPropertySheetClosed();
    // Takes every posted message in turn.
    void DispatchPosted();
    // The destroy sequence: timers stopped, speaker off, tray icon removed, quit.
    void Destroy();

    // MonitorHost.
    bool MainWindowOpen() override { return frontEnd_.MainWindowOpen(); }
    void RefreshMainWindow() override { frontEnd_.RefreshMainWindow(); }
    void PostCommand(int command) override;

    int64_t Now() const;

  private:
    void BlinkTick();
    void ClearLog(bool history);
    void EndFanHold();

    System& s_;
    MessageLoop& loop_;
    FrontEnd& frontEnd_;
    bool clearingEvent_ = false;
    bool clearingHistory_ = false;
    bool destroyed_ = false;
};

}  // namespace kelvora
