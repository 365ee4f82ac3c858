#include "app/monitor_start.h"

#include <optional>

#include "app/init_instance.h"
#include "system.h"
#include "ui/console/console_front_end.h"

namespace kelvora {

int StartMonitor(const Platform& p, const Options& o, TextOutput* console,
                 const MonitorLoopRun& run) {
    System s(p);
    s.noSmbus = o.noSmbus;
    FrontEnd none;
    std::optional<ConsoleFrontEnd> consoleFrontEnd;
    if (console != nullptr)
        consoleFrontEnd.emplace(s, *console);
    FrontEnd& frontEnd = consoleFrontEnd ? static_cast<FrontEnd&>(*consoleFrontEnd) : none;
    MessageLoop loop;
    HiddenWindow window(s, loop, frontEnd);
    switch (RegisterMainClass(s)) {
        case Registration::AnotherInstance:
            return 0;  // end silently
        case Registration::NoPortAccess:
            return 1;  // the message has been shown; no port access is a failure
        case Registration::Registered:
            break;
    }
    InitInstance(s, window, loop, frontEnd);
    return run(loop, window);
}

}  // namespace kelvora
