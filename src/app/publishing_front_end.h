#pragma once
#include <string>
#include <string_view>

#include "app/once_snapshot.h"
#include "ui/front_end.h"

namespace kelvora {

struct System;

// Where the service's snapshots go (the readings socket).
class SnapshotSink {
  public:
    virtual ~SnapshotSink() = default;
    virtual void Publish(std::string_view text) = 0;
};

// The service's front end: whatever `shown` shows (the console, or nothing), and after
// every timer-driven cycle the reading, as `--once --json` prints it, handed to `sink`.
// The snapshot is formatted after the cycle, into a buffer of its own, without
// allocating; the sink only copies it.
class PublishingFrontEnd : public FrontEnd {
  public:
    PublishingFrontEnd(const System& s, FrontEnd& shown, SnapshotSink& sink)
        : s_(s), shown_(shown), sink_(sink) {}

    bool AddTrayIcon(const TrayRecord& r) override { return shown_.AddTrayIcon(r); }
    bool ModifyTrayIcon(const TrayRecord& r) override { return shown_.ModifyTrayIcon(r); }
    void RemoveTrayIcon() override { shown_.RemoveTrayIcon(); }
    bool ShowsTrayIcon() override { return shown_.ShowsTrayIcon(); }
    bool FrontWindowAndWorkArea(PixelSize& window, PixelSize& area) override {
        return shown_.FrontWindowAndWorkArea(window, area);
    }
    bool ChooseFile(const char* title, std::string& path) override {
        return shown_.ChooseFile(title, path);
    }
    void ShowPropertySheet(PropertySheet& sheet) override { shown_.ShowPropertySheet(sheet); }
    void PropertySheetDestroyed() override { shown_.PropertySheetDestroyed(); }
    bool MainWindowOpen() override { return shown_.MainWindowOpen(); }
    void OpenMainWindow() override { shown_.OpenMainWindow(); }
    void RefreshMainWindow() override { shown_.RefreshMainWindow(); }
    void MainWindowCommand(int command) override { shown_.MainWindowCommand(command); }
    void ShowTrayMenu(const MenuPopup& popup) override { shown_.ShowTrayMenu(popup); }
    void TrayIconRedrawn(int value, bool blinkOn) override {
        shown_.TrayIconRedrawn(value, blinkOn);
    }
    void CycleDone(const TrayState& tray) override;

  private:
    const System& s_;
    FrontEnd& shown_;
    SnapshotSink& sink_;
    OnceSnapshotBuffer snapshot_;
};

}  // namespace kelvora
