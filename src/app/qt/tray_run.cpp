#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/hidden_window.h"
#include "app/monitor_runs.h"
#include "app/monitor_start.h"
#include "app/qt/desktop_application.h"
#include "app/qt/qt_desktop.h"
#include "app/qt/window_link.h"
#include "platform/linux/child_signals.h"
#include "platform/linux/realtime_driver.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_loop_driver.h"
#include "ui/qt/qt_notifier.h"
#include "ui/tray_menu.h"

namespace kelvora {

namespace {

// The tray's windows are painted through plain image requests, not X shared memory:
// after a shared-memory put Qt asks the server, before it paints there again, whether
// the segment has been read, a round trip that wakes the program and Qt's X thread at
// every repaint of the icon. A setting of the user's own stays.
void PaintWithoutSharedMemory() {
    setenv("QT_XCB_NO_MITSHM", "1", 0);
}

void DrainSignals(int fd) {
    signalfd_siginfo info{};
    while (read(fd, &info, sizeof info) == sizeof info) {
    }
}

// A desktop without a notification area: said in one line, and the main window
// opens in the icon's stead (closing it ends the program, QtFrontEnd). A
// notification area that appears later gets the icon as usual.
void StandInForTray(WindowLink& link) {
    std::fprintf(stderr,
                 "kelvora: the desktop has no notification area for the icon; the main window "
                 "stands in for it, and closing it ends Kelvora\n");
    link.PostCommand(kCommandOpen);
}

// The tray on the real clock: the Qt loop drives the program's timers, the power
// notifications and the end signals. A display that cannot be opened ends the
// program in one line with exit code 2 (DesktopApplication).
int RunTrayOnRealClock(Platform& p, const Options& o, Clock& clock, Power* power, TextOutput&) {
    linux_platform::IgnoreChildEnds();  // started programs are never waited for
    // Blocked before Qt starts threads of its own, which then inherit the mask.
    const int endSignals = linux_platform::OpenEndSignals();
    PaintWithoutSharedMemory();
    DesktopApplication app;
    QtNotifier notifier;
    p.notifier = &notifier;
    std::optional<QtFrontEnd> frontEnd;
    const auto make = [&](System& s) -> FrontEnd& {
        return frontEnd.emplace(s, TrayView::Presence::Desktop);
    };
    const int code = StartMonitor(p, o, make, [&](MessageLoop& loop, HiddenWindow& window) {
        QtLoopDriver driver(loop, window, clock, power);
        WindowLink link(window, [&driver] { driver.PumpSoon(); });
        frontEnd->Connect(link);
        if (!frontEnd->Tray().Shown())
            StandInForTray(link);
        driver.EndOnReadable(endSignals, [endSignals] { DrainSignals(endSignals); });
        driver.Start();
        return app.Exec();
    });
    if (endSignals >= 0)
        close(endSignals);
    return code;
}

}  // namespace

int RunTray(const Options& o) {
    return RunMonitor(o, RunTrayOnRealClock);
}

}  // namespace kelvora
