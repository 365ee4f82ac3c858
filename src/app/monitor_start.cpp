#include "app/monitor_start.h"

#include <cstdio>
#include <optional>

#include "app/init_instance.h"
#include "app/metrics_export.h"
#include "system.h"
#include "ui/console/console_front_end.h"

namespace kelvora {

int EndAsSecondMonitor() {
    std::fprintf(stderr, "kelvora: Kelvora is already running\n");
    return 0;
}

int StartMonitor(const Platform& p, const Options& o, TextOutput* console,
                 const MonitorLoopRun& run) {
    // Both front ends live in this frame, so they outlast the hidden window, whose destructor
    // still calls its front end. The console one is built late because it needs the System.
    FrontEnd none;
    std::optional<ConsoleFrontEnd> consoleFrontEnd;
    const auto make = [&](System& s) -> FrontEnd& {
        if (console == nullptr)
            return none;
        return consoleFrontEnd.emplace(s, *console);
    };
    return StartMonitor(p, o, make, run);
}

namespace {

// The publishers of one run, told in turn.
class Publishers : public CycleListener {
  public:
    Publishers(CycleListener* first, CycleListener* second) : listeners_{first, second} {}
    [[nodiscard]] bool Any() const { return listeners_[0] != nullptr || listeners_[1] != nullptr; }
    void Evaluated(const System& s, bool cycle) override {
        for (CycleListener* l : listeners_) {
            if (l != nullptr)
                l->Evaluated(s, cycle);
        }
    }

  private:
    CycleListener* listeners_[2];
};

}  // namespace

int StartMonitor(const Platform& p, const Options& o, const FrontEndMaker& makeFrontEnd,
                 const MonitorLoopRun& run, CycleListener* publisher) {
    // The metrics endpoint binds first: an address that cannot be bound ends the start
    // in one line before anything is read or shown.
    MetricsExport metrics;
    if (MetricsExport::Wanted(o) && !metrics.Start(o))
        return 1;
    System s(p);
    s.noSmbus = o.noSmbus;
    s.forcePorts = o.forcePorts;
    FrontEnd& frontEnd = makeFrontEnd(s);
    MessageLoop loop;
    HiddenWindow window(s, loop, frontEnd);
    switch (RegisterMainClass(s)) {
        case Registration::AnotherInstance:
            return EndAsSecondMonitor();
        case Registration::NoPortAccess:
            return 1;  // the message has been shown; no port access is a failure
        case Registration::Registered:
            break;
    }
    InitInstance(s, window, loop, frontEnd);
    Publishers publishers(MetricsExport::Wanted(o) ? &metrics : nullptr, publisher);
    if (publishers.Any()) {
        // The start-up's reading is published until the first cycle's.
        publishers.Evaluated(s, false);
        window.SetCycleListener(&publishers);
    }
    const int code = run(loop, window);
    window.SetCycleListener(nullptr);
    return code;
}

}  // namespace kelvora
