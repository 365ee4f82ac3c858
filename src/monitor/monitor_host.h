#pragma once

namespace kelvora {

// Menu commands of the hidden window that the monitoring engine posts.
inline constexpr int kCommandOpen = 40021;

// What the monitoring engine needs of the message loop and the windows: whether the
// main window is open, its refresh, and posting a command to the hidden window.
class MonitorHost {
  public:
    virtual ~MonitorHost() = default;
    virtual bool MainWindowOpen() = 0;
    virtual void RefreshMainWindow() = 0;
    // Queues the command for the hidden window; it runs after the current work.
    virtual void PostCommand(int command) = 0;
};

}  // namespace kelvora
