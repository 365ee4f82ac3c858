#pragma once

namespace kelvora {

struct TrayState;

// What a front end (tray, console, none) shows. Every method has a default that
// shows nothing, so a front end implements only what it has.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    virtual void AddTrayIcon() {}
    virtual void RemoveTrayIcon() {}
    virtual bool MainWindowOpen() { return false; }
    virtual void OpenMainWindow() {}
    virtual void RefreshMainWindow() {}
    // The icon was redrawn showing `value` (already in the display unit, rounded);
    // `blinkOn` when drawn in the warning colours.
    virtual void TrayIconRedrawn(int value, bool blinkOn) { (void)value, (void)blinkOn; }
    // A timer-driven monitor cycle has finished; `tray` holds the tooltip it built.
    virtual void CycleDone(const TrayState& tray) { (void)tray; }
};

}  // namespace kelvora
