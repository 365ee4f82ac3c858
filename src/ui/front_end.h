#pragma once

#include <string>

#include "ui/file_dialog.h"
#include "ui/history_log_data.h"
#include "ui/property_sheet_entry.h"
#include "ui/tray_menu.h"
#include "ui/tray_shell.h"

namespace kelvora {

class PropertySheet;
struct TrayState;

// What a front end (tray, console, none) shows. Every method has a default that
// shows nothing, so a front end implements only what it has: without a tray the
// shell accepts every record and shows no icon (so none is drawn), a desktop that
// cannot tell has no full-screen window,
// and a file dialog that cannot be shown is cancelled.
class FrontEnd : public TrayShell,
                 public DesktopProbe,
                 public PropertySheetEntry,
                 public FileDialog {
  public:
    ~FrontEnd() override = default;
    // TrayShell.
    bool AddTrayIcon(const TrayRecord&) override { return true; }
    bool ModifyTrayIcon(const TrayRecord&) override { return true; }
    void RemoveTrayIcon() override {}
    bool ShowsTrayIcon() override { return false; }
    // DesktopProbe.
    bool FrontWindowAndWorkArea(PixelSize&, PixelSize&) override { return false; }
    // PropertySheetEntry (the main window's Properties button and the tray menu's
    // command lead here): the property sheet opens, or the open one comes to the
    // front, through the window that owns it.
    void OpenPropertySheet() override {
        if (sheetOwner_ != nullptr)
            sheetOwner_->OpenPropertySheet();
    }
    void SetPropertySheetOwner(PropertySheetEntry* owner) { sheetOwner_ = owner; }
    // FileDialog.
    bool ChooseFile(const char*, std::string&) override { return false; }
    // The property sheet has opened, or the open one is to come to the front: the
    // front end shows it (its pages' controls are the sheet's model).
    virtual void ShowPropertySheet(PropertySheet& sheet) { (void)sheet; }
    // The message loop has destroyed the closed sheet: its window goes.
    virtual void PropertySheetDestroyed() {}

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
    // A timer-driven monitor cycle has finished; `tray` holds the tooltip it built.
    virtual void CycleDone(const TrayState& tray) { (void)tray; }
    // The graph of the history log: opens its window (or brings the open one to the
    // front) drawing these records, and draws the open one again when the log has
    // grown. `note` says why there is nothing to draw (empty when there is).
    virtual void ShowHistoryGraph(const HistoryLogData& data, const std::string& note) {
        (void)data, (void)note;
    }
    virtual void RedrawHistoryGraph(const HistoryLogData& data, const std::string& note) {
        (void)data, (void)note;
    }
    virtual bool HistoryGraphOpen() { return false; }

  private:
    PropertySheetEntry* sheetOwner_ = nullptr;
};

}  // namespace kelvora
