#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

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

namespace kelvora {

namespace {

bool Set(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

// Whether the X display the desktop front end will open answers; a stale $DISPLAY
// is said in one line instead of ending the program inside Qt. Wayland and chosen
// platforms are left to Qt.
bool DisplayOpens() {
    if (Set(std::getenv("WAYLAND_DISPLAY")) || Set(std::getenv("QT_QPA_PLATFORM")) ||
        !Set(std::getenv("DISPLAY"))) {
        return true;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool opens = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    if (!opens) {
        std::fprintf(stderr,
                     "kelvora: cannot open the display \"%s\" (--ui console runs without one)\n",
                     std::getenv("DISPLAY"));
    }
    return opens;
}

void DrainSignals(int fd) {
    signalfd_siginfo info{};
    while (read(fd, &info, sizeof info) == sizeof info) {
    }
}

// The tray on the real clock: the Qt loop drives the program's timers, the power
// notifications and the end signals.
int RunTrayOnRealClock(Platform& p, const Options& o, Clock& clock, Power* power, TextOutput&) {
    if (!DisplayOpens())
        return 2;
    linux_platform::IgnoreChildEnds();  // started programs are never waited for
    // Blocked before Qt starts threads of its own, which then inherit the mask.
    const int endSignals = linux_platform::OpenEndSignals();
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
