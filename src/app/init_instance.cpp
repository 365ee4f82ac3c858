/*
 * Claims the single-instance token and port access, then brings the monitor up to its first cycle.
 * RegisterMainClass has to succeed before InitInstance, whose start-up steps and cycle rely on the
 * opened driver.
 */
#include "app/init_instance.h"

#include "app/hidden_window.h"
#include "app/start_up.h"
#include "hw/io_driver.h"
#include "platform/message_loop.h"
#include "platform/single_instance.h"
#include "system.h"
#include "ui/front_end.h"
#include "ui/tray_shell.h"

namespace kelvora {

Registration RegisterMainClass(System& s) {
    // A platform without an instance token passes this test. A second instance stops here, before
    // it opens the driver.
    if (s.platform.instance != nullptr && !s.platform.instance->Acquire())
        return Registration::AnotherInstance;
    return OpenIoDriver(s) != 0 ? Registration::Registered : Registration::NoPortAccess;
}

int InitInstance(System& s, HiddenWindow& window, MessageLoop& loop, FrontEnd& frontEnd) {
    frontEnd.AddTrayIcon(StartUpTrayRecord());
    StartUpThrough(s, StartUpStep::Logs);
    loop.SetTimer(kTimerMonitor, kMonitorPeriodMs, window.Now());
    loop.SetTimer(kTimerBlink, kBlinkPeriodMs, window.Now());
    // The first values, tooltip and history record do not wait for the first period.
    window.OnTimer(kTimerMonitor);
    return 1;
}

}  // namespace kelvora
