#pragma once
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>
#include <vector>

#include "ui/front_end.h"
#include "ui/main_window.h"
#include "ui/qt/tray_menu_view.h"
#include "ui/qt/tray_view.h"
#include "ui/qt/x11_desktop.h"

namespace kelvora {

struct System;
class HiddenWindowLink;
class MainWindowView;
class SheetWindow;
class HistoryGraphView;

// The desktop front end: the tray icon, its menu, the main window, the property
// sheet, the message boxes and the file dialogs as Qt widgets that draw the models
// and hand every click and key back to them: the tray's clicks and the menu's
// commands to the hidden window, the main window's commands to its model, the
// sheet's input to the sheet, which decide and are drawn again. Its windows never
// outlive it: a window closed while its handler runs is deleted once the Qt loop has
// finished the event in hand, or with the front end.
class QtFrontEnd : public FrontEnd {
  public:
    QtFrontEnd(System& s, TrayView::Presence presence);
    ~QtFrontEnd() override;
    QtFrontEnd(const QtFrontEnd&) = delete;
    QtFrontEnd& operator=(const QtFrontEnd&) = delete;

    // Where the tray's clicks and the menu's commands go from now on.
    void Connect(HiddenWindowLink& link) { link_ = &link; }

    // TrayShell and DesktopProbe.
    bool AddTrayIcon(const TrayRecord& record) override { return tray_.Add(record); }
    bool ModifyTrayIcon(const TrayRecord& record) override { return tray_.Modify(record); }
    void RemoveTrayIcon() override { tray_.Remove(); }
    bool ShowsTrayIcon() override { return true; }
    bool FrontWindowAndWorkArea(PixelSize& frontWindow, PixelSize& workArea) override {
        return desktop_.FrontWindowAndWorkArea(frontWindow, workArea);
    }
    // The property sheet's window.
    void ShowPropertySheet(PropertySheet& sheet) override;
    void PropertySheetDestroyed() override;
    // The open-file dialog of a browse button: modal to the sheet's window, titled
    // as asked, every file listed (hidden ones too), only an existing file taken, the
    // working directory left alone. The path comes back as the file system's bytes.
    // In a replay no dialog opens (it would wait offscreen for ever): it is cancelled.
    bool ChooseFile(const char* title, std::string& path) override;
    // A replay of scripted steps: browse steps answer the file dialogs.
    void SetReplay(bool replay) { replay_ = replay; }
    // The main window and the tray menu.
    bool MainWindowOpen() override { return mainWindow_.IsOpen(); }
    void OpenMainWindow() override;
    void RefreshMainWindow() override;
    // Closing the main window while the icon is in no notification area ends the
    // program (Exit is posted): the window is then its only way in.
    void MainWindowCommand(int command) override;
    void ShowTrayMenu(const MenuPopup& popup) override;
    // The history graph's window.
    void ShowHistoryGraph(const HistoryLogData& data, const std::string& note) override;
    void RedrawHistoryGraph(const HistoryLogData& data, const std::string& note) override;
    bool HistoryGraphOpen() override;

    // The views, for the pictures of a render and the scripted steps.
    TrayView& Tray() { return tray_; }
    TrayMenuView& Menu() { return menu_; }
    // The main window's view while it is open, else null.
    MainWindowView* MainWindowShown() { return view_.get(); }
    // The property sheet's window while the sheet is open, else null.
    SheetWindow* SheetShown() { return sheetWindow_.get(); }
    // The history graph's window while it is open, else null.
    HistoryGraphView* GraphShown() { return HistoryGraphOpen() ? graph_.get() : nullptr; }
    // The open window that came to the front last (the main window or the property
    // sheet's), else null.
    QWidget* FrontWindow();
    const MainWindow& MainWindowModel() const { return mainWindow_; }

  private:
    void OnTrayClick(QSystemTrayIcon::ActivationReason reason);
    void OnMainWindowCommand(int command);
    void DrawOrClose();
    void MessagesWaiting();
    void ToFront(QWidget& window);
    template <typename Window>
    void CloseLater(std::unique_ptr<Window>& window);

    System& s_;
    HiddenWindowLink* link_ = nullptr;
    TrayView tray_;
    TrayMenuView menu_;
    X11Desktop desktop_;
    MainWindow mainWindow_;
    std::unique_ptr<MainWindowView> view_;
    std::unique_ptr<SheetWindow> sheetWindow_;
    std::unique_ptr<HistoryGraphView> graph_;
    // The closed windows the Qt loop has yet to delete.
    std::vector<QPointer<QWidget>> closing_;
    QPointer<QWidget> front_;
    bool replay_ = false;
};

}  // namespace kelvora
