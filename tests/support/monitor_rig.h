#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/hidden_window.h"
#include "logs/log_files.h"
#include "monitor/refresh.h"
#include "platform/event_trace.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/message_loop.h"
#include "sim/board_file.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "support/memory_registry.h"
#include "system.h"
#include "ui/front_end.h"

namespace kelvora::test {

// A board with nothing to monitor: the tests set the values the chip would give.
inline constexpr const char* kBareBoard = R"({"name": "bare", "platform": "nt"})";

class RecordingTrace : public EventTrace {
  public:
    void Line(const char* text) override { lines.push_back(text); }
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> lines;
};

// A front end whose main window opens when asked and stays open unless closed.
class RecordingFrontEnd : public FrontEnd {
  public:
    bool MainWindowOpen() override { return mainOpen; }
    bool ShowsTrayIcon() override { return showsTray; }
    void OpenMainWindow() override {
        ++opens;
        mainOpen = opensWindow;
    }
    void RefreshMainWindow() override { ++refreshes; }
    void TrayIconRedrawn(int, bool) override { ++redraws; }
    void RemoveTrayIcon() override { trayRemoved = true; }
    bool mainOpen = false;
    bool opensWindow = true;
    bool showsTray = false;  // a desktop's tray, which shows boxes
    bool trayRemoved = false;
    int opens = 0, refreshes = 0, redraws = 0;
};

// The program on a simulated board under the virtual clock, started as the
// start-up sequence starts it but with the settings and limits the test chose.
struct MonitorRig {
    explicit MonitorRig(const std::string& board = kBareBoard)
        : m(sim::LoadBoardText(board, "test board"), LocalTime{2001, 1, 1, 0, 0, 0}, false),
          s((m.seams.registry = &registry, m.platform(&trace))),
          window(s, loop, frontEnd),
          driver(loop, window, *m.machine, m.clock, m.power, &trace) {
        s.platform.logs = &logOpener;
        Settings& st = s.settings;
        st.TempUnits = 'C';
        st.TempUpper[0] = 50;
        st.TempCritical[0] = 60;
        st.CheckTemp[0] = 1;
        st.TempOffset[0] = 40;  // source "none": the temperature is the offset
        st.FanNominal[0] = 500;
        st.FanWarnBelow = 75;
        st.FanCriticalBelow = 50;
        SetLimits();
    }
    // The limits as the settings give them, for temperature 0 and fan 0.
    void SetLimits() {
        s.readings.tempWarn[0] = s.settings.TempUpper[0];
        s.readings.tempCrit[0] = s.settings.TempCritical[0];
        s.readings.fanWarnBelow[0] = 375;
        s.readings.fanCritBelow[0] = 250;
    }
    // Limits and history timing, logs, timers and the first cycle at t = 0.
    void Start() {
        ApplyLimits(s);
        SetLimits();
        OpenEventLog(s, 0);
        OpenHistoryLog(s, 0);
        loop.SetTimer(kTimerMonitor, kMonitorPeriodMs, window.Now());
        loop.SetTimer(kTimerBlink, kBlinkPeriodMs, window.Now());
        window.OnTimer(kTimerMonitor);
    }
    // Runs until just after the timer cycle at `seconds` of monotonic time.
    void RunTo(double seconds) {
        driver.RunUntil(static_cast<int64_t>(seconds * 1000) + SleptMs());
    }
    int64_t SleptMs() { return m.clock.ElapsedMs() - m.clock.MonotonicMs(); }
    // One cycle with the temperature of channel 0 at `celsius`: the next timer cycle.
    void NextCycle(double celsius) {
        s.settings.TempOffset[0] = static_cast<int32_t>(celsius);
        const int64_t next = loop.DueOf(kTimerMonitor);
        driver.RunUntil(next + SleptMs());
    }
    void SetPath(char (&field)[256], const char* path) { std::strncpy(field, path, 255); }

    sim::SimulatedMachine m;
    RecordingTrace trace;
    MemoryRegistry registry;
    linux_platform::OwnedLogOpener logOpener;
    System s;
    RecordingFrontEnd frontEnd;
    MessageLoop loop;
    HiddenWindow window;
    sim::VirtualDriver driver;
};

}  // namespace kelvora::test
