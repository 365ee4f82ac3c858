#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "app/hidden_window.h"
#include "logs/log_files.h"
#include "monitor/refresh.h"
#include "platform/message_loop.h"
#include "sim/board_file.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "support/memory_registry.h"
#include "support/monitor_rig.h"
#include "system.h"
#include "ui/file_dialog.h"
#include "ui/front_end.h"
#include "ui/main_window.h"
#include "ui/tray_menu.h"

namespace kelvora::test {

// The settings key in memory that also keeps the names in the order they were
// written.
class WriteOrderRegistry : public MemoryRegistry {
  public:
    bool SetValue(const std::string& name, uint32_t type,
                  const std::vector<uint8_t>& data) override {
        order.push_back(name);
        return MemoryRegistry::SetValue(name, type, data);
    }
    void Clear() {
        values.clear();
        order.clear();
    }
    std::vector<std::string> order;
};

// A desktop front end as the tray front end is one, without drawing: it owns the
// main window's model, hands every tray record to a shell it records, answers the
// full-screen question as told, answers file dialogs as `files` is told, and counts
// the menus and property sheets shown. Nothing in it allocates once it is built.
class DesktopFrontEnd : public FrontEnd {
  public:
    explicit DesktopFrontEnd(System& s) : s_(s), mainWindow(*this) {}

    bool AddTrayIcon(const TrayRecord& r) override {
        ++adds;
        Keep(r);
        return !refuseAdd;
    }
    bool ModifyTrayIcon(const TrayRecord& r) override {
        ++modifies;
        if (refuseModify)
            return false;
        Keep(r);
        return true;
    }
    void RemoveTrayIcon() override { ++removes; }
    bool ShowsTrayIcon() override { return showsIcon; }
    bool FrontWindowAndWorkArea(PixelSize& front, PixelSize& work) override {
        if (!desktopKnows)
            return false;
        front = frontWindow;
        work = workArea;
        return true;
    }
    void OpenPropertySheet() override {
        ++sheetOpens;
        FrontEnd::OpenPropertySheet();
    }
    void ShowPropertySheet(PropertySheet&) override { ++sheetShows; }
    void PropertySheetDestroyed() override { ++sheetDestroys; }
    bool ChooseFile(const char* title, std::string& path) override {
        return files.ChooseFile(title, path);
    }
    bool MainWindowOpen() override { return mainWindow.IsOpen(); }
    void OpenMainWindow() override {
        ++opens;
        if (!mainWindow.IsOpen())
            mainWindow.Create(s_);
    }
    void RefreshMainWindow() override { mainWindow.Refresh(s_); }
    void MainWindowCommand(int command) override { mainWindow.OnCommand(s_, command); }
    void ShowTrayMenu(const MenuPopup& popup) override {
        ++menus;
        lastMenu = popup;
    }
    // The history graph: shown (and open from then on) or redrawn, with what it got.
    void ShowHistoryGraph(const HistoryLogData& data, const std::string& note) override {
        ++graphShows;
        graphOpen = true;
        graphRecords = data.records.size();
        graphNote = note;
    }
    void RedrawHistoryGraph(const HistoryLogData& data, const std::string& note) override {
        ++graphRedraws;
        graphRecords = data.records.size();
        graphNote = note;
    }
    bool HistoryGraphOpen() override { return graphOpen; }

    // What the shell holds now.
    int iconId = 0;
    bool programIcon = false;
    TrayIconImage shown;
    char toolTip[64] = {};

    bool showsIcon = true;  // false: as a front end without a notification area
    bool refuseAdd = false;
    bool refuseModify = false;
    bool desktopKnows = false;
    PixelSize frontWindow, workArea;
    int adds = 0, modifies = 0, removes = 0, sheetOpens = 0, opens = 0, menus = 0;
    int sheetShows = 0, sheetDestroys = 0;
    int graphShows = 0, graphRedraws = 0;
    bool graphOpen = false;
    size_t graphRecords = 0;
    std::string graphNote;
    MenuPopup lastMenu;
    PresetFileDialog files;

  private:
    void Keep(const TrayRecord& r) {
        iconId = r.iconId;
        programIcon = r.image == nullptr;
        if (r.image != nullptr)
            shown = *r.image;
        std::strncpy(toolTip, r.toolTip, sizeof toolTip - 1);
    }
    System& s_;

  public:
    MainWindow mainWindow;
};

// The program on a simulated board under the virtual clock with the desktop front
// end, started as MonitorRig starts it.
// The tests' settings are set in memory before anything runs, unless `testSettings`
// is false: then every setting is as at process start.
struct DesktopRig {
    explicit DesktopRig(const std::string& board = kBareBoard, bool testSettings = true)
        : m(sim::LoadBoardText(board, "test board"), LocalTime{2001, 1, 1, 0, 0, 0}, false),
          s((m.seams.registry = &registry, m.platform(&trace))),
          frontEnd(s),
          window(s, loop, frontEnd),
          driver(loop, window, *m.machine, m.clock, m.power, &trace) {
        s.platform.logs = &logOpener;
        if (testSettings)
            SetTestSettings();
    }
    void SetTestSettings() {
        Settings& st = s.settings;
        st.TempUnits = 'C';
        st.TempUpper[0] = 50;
        st.TempCritical[0] = 60;
        st.CheckTemp[0] = 1;
        st.TempSensor[0] = 0x10;  // chip temperature 1
        st.TempStatusIcon[0] = 1;
        st.TempSwapInterval = 2;
        st.WarningBlink = 1;
        for (int i = 0; i < 3; ++i)
            st.fanPresent[i] = true;
    }
    // Limits, logs, timers and the first cycle at t = 0, with the tray record added.
    void Start() {
        ApplyLimits(s);
        s.readings.tempWarn[0] = s.settings.TempUpper[0];
        s.readings.tempCrit[0] = s.settings.TempCritical[0];
        OpenEventLog(s, 0);
        OpenHistoryLog(s, 0);
        frontEnd.AddTrayIcon(StartUpTrayRecord());
        loop.SetTimer(kTimerMonitor, kMonitorPeriodMs, window.Now());
        loop.SetTimer(kTimerBlink, kBlinkPeriodMs, window.Now());
        window.OnTimer(kTimerMonitor);
    }
    // Sets the chip's first temperature, which the next reading takes.
    void SetTemperature(double celsius) { s.values.temp[0] = celsius; }
    // Runs until `ms` of monotonic time.
    void RunToMs(int64_t ms) { driver.RunUntil(ms + m.clock.ElapsedMs() - m.clock.MonotonicMs()); }
    int64_t NowMs() { return m.clock.MonotonicMs(); }
    // The next 200-ms tick, and what the hidden window posted during it.
    void Tick() {
        window.OnTimer(kTimerBlink);
        window.DispatchPosted();
    }

    sim::SimulatedMachine m;
    RecordingTrace trace;
    WriteOrderRegistry registry;
    linux_platform::OwnedLogOpener logOpener;
    System s;
    DesktopFrontEnd frontEnd;
    MessageLoop loop;
    HiddenWindow window;
    sim::VirtualDriver driver;
};

}  // namespace kelvora::test
