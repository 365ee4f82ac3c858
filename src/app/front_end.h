#pragma once

#include "ui/property_sheet_entry.h"
#include "ui/tray_menu.h"
#include "ui/tray_shell.h"

namespace kelvora {

// What a front end (tray, console, none) shows. Every method has a default that
// shows nothing, so a front end implements only what it has: without a tray the
// shell accepts every record, and a desktop that cannot tell has no full-screen
// window.
class FrontEnd : public TrayShell, public DesktopProbe, public PropertySheetEntry {
  public:
    ~FrontEnd() override = default;
    // TrayShell.
    bool AddTrayIcon(const TrayRecord&) override { return true; }
    bool ModifyTrayIcon(const TrayRecord&) override { return true; }
    void RemoveTrayIcon() override {}
    // DesktopProbe.
    bool FrontWindowAndWorkArea(PixelSize&, PixelSize&) override { return false; }
    // PropertySheetEntry: the property sheet opens, or the open one comes to the front.
    void OpenPropertySheet() override {}

    virtual bool MainWindowOpen() { return false; }
    virtual void OpenMainWindow() {}
    virtual void RefreshMainWindow() {}
    // A command posted to the main window: the OK of a left click on the tray icon.
    virtual void MainWindowCommand(int command) { (void)command; }
    // Shows the tray menu with its bottom-right corner at the cursor; the command
    // chosen, if any, is posted to the hidden window afterwards.
    virtual void ShowTrayMenu(const MenuPopup& popup) { (void)popup; }
    // The icon was redrawn showing `value` (already in the display unit, rounded);
    // `blinkOn` when drawn in the warning colours.
    virtual void TrayIconRedrawn(int value, bool blinkOn) { (void)value, (void)blinkOn; }
    // A timer-driven monitor cycle has finished.
    virtual void CycleDone() {}
};

}  // namespace kelvora
