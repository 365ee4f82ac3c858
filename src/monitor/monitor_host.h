#pragma once

namespace kelvora {

// Menu commands of the hidden window that the monitoring engine posts.
inline constexpr int kCommandOpen = 40021;

// What the monitoring engine needs of the message loop and the windows: whether the
// main window is open, its refresh, posting a command to the hidden window, and
// telling the tray icon about a new reading and the end of a blink.
class MonitorHost {
  public:
    virtual ~MonitorHost() = default;
    virtual bool MainWindowOpen() = 0;
    virtual void RefreshMainWindow() = 0;
    // Queues the command for the hidden window; it runs after the current work.
    virtual void PostCommand(int command) = 0;
    // A timer-driven cycle has taken a new reading, right after the refresh and
    // before the history record: the tooltip follows it and the icon is marked for
    // redrawing.
    virtual void ReadingTaken() = 0;
    // The warning blink has ended: the icon is marked for redrawing in its steady
    // colours.
    virtual void BlinkEnded() = 0;
};

}  // namespace kelvora
