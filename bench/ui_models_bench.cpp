// The desktop models on the hot paths: one tray icon redraw (colours, the 128-byte
// pixel array, the hand-over to a shell that takes it) and one refresh of the main
// window's 55 controls, during a blinking warning so that lamps and colours change.
#include <benchmark/benchmark.h>

#include "support/sim_system.h"
#include "ui/main_window.h"
#include "ui/property_sheet_entry.h"
#include "ui/tray_icon.h"
#include "ui/tray_shell.h"
#include "ui/tray_state.h"

namespace kelvora {
namespace {

class QuietDesktop : public TrayShell, public DesktopProbe, public PropertySheetEntry {
  public:
    bool AddTrayIcon(const TrayRecord&) override { return true; }
    bool ModifyTrayIcon(const TrayRecord& r) override {
        benchmark::DoNotOptimize(r.image->pixels[0]);
        return true;
    }
    void RemoveTrayIcon() override {}
    bool FrontWindowAndWorkArea(PixelSize&, PixelSize&) override { return false; }
    void OpenPropertySheet() override {}
};

void SetWarning(System& s, TrayState& tray) {
    s.settings.TempUnits = 'F';
    s.settings.WarningBlink = 1;
    s.settings.TempSensor[0] = 0x10;
    s.settings.CheckTemp[0] = 1;
    s.readings.temp[0] = 61.3;
    s.alarm.warningCount = 3;
    s.alarm.tempInWarning[0] = true;
    tray.iconPosition = 0;
}

void BM_RedrawTrayIcon(benchmark::State& state) {
    test::SimSystem sys("demo");
    System& s = *sys;
    TrayState tray;
    SetWarning(s, tray);
    QuietDesktop desktop;
    for (auto _ : state) {
        s.alarm.blinkPhase = !s.alarm.blinkPhase;
        RedrawTrayIcon(s, tray, desktop, desktop);
    }
}
BENCHMARK(BM_RedrawTrayIcon);

void BM_MainWindowRefresh(benchmark::State& state) {
    test::SimSystem sys("demo");
    System& s = *sys;
    TrayState tray;
    SetWarning(s, tray);
    QuietDesktop desktop;
    MainWindow window(desktop);
    window.Create(s);
    for (auto _ : state) {
        s.alarm.blinkPhase = !s.alarm.blinkPhase;
        window.Refresh(s);
        benchmark::DoNotOptimize(window.Controls().StateAt(0).revision);
    }
}
BENCHMARK(BM_MainWindowRefresh);

}  // namespace
}  // namespace kelvora
