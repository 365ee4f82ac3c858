#include <QCoreApplication>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/hidden_window.h"
#include "app/monitor_runs.h"
#include "app/monitor_start.h"
#include "app/qt/desktop_application.h"
#include "app/qt/qt_desktop.h"
#include "app/qt/window_link.h"
#include "platform/linux/owned_directory.h"
#include "platform/linux/regular_file.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_notifier.h"
#include "ui/qt/render_files.h"
#include "ui/qt/step_player.h"
#include "ui/render/action_steps.h"

namespace kelvora {

namespace {

// The run's virtual clock for the steps: it moves on only from the player, never
// while a step's own work (a message box the machine opened) holds the run.
class VirtualStepClock : public StepClock {
  public:
    VirtualStepClock(sim::VirtualDriver& driver, sim::VirtualClock& clock)
        : driver_(driver), clock_(clock) {}
    int64_t NowMs() override { return clock_.ElapsedMs(); }
    bool RunTo(int64_t ms, std::string& why) override {
        if (running_) {
            why = "the simulated run is waiting for a message box of its own";
            return false;
        }
        running_ = true;
        driver_.RunUntil(ms);
        running_ = false;
        return true;
    }

  private:
    sim::VirtualDriver& driver_;
    sim::VirtualClock& clock_;
    bool running_ = false;
};

// The steps of the --actions file; none without one. False, with the message said,
// when the file cannot be read or holds no valid steps.
bool ReadSteps(const std::string& file, std::vector<ActionStep>& steps) {
    if (file.empty())
        return true;
    // As a board file is read: a regular file of bounded size, never waited on.
    using namespace linux_platform;
    std::string text;
    const FileRead read = ReadRegularFile(file, kMaxInputFileBytes, text);
    if (read != FileRead::kRead) {
        std::fprintf(stderr, "kelvora: the steps file %s %s\n", file.c_str(),
                     DescribeFileRead(read, kMaxInputFileBytes).c_str());
        return false;
    }
    std::string error;
    if (!ReadActionSteps(text, steps, error)) {
        std::fprintf(stderr, "kelvora: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The pictures of the run, written into `dir` (made when missing) as an
// OwnedDirectory allows: never through a name another user could have planted.
bool WriteInto(const std::string& dir, QtFrontEnd& frontEnd, System& s, std::string& why) {
    linux_platform::OwnedDirectory out;
    if (!out.Open(dir, why))
        return false;
    const RenderFileSink sink = [&out](const std::string& name, std::string_view bytes,
                                       std::string& error) {
        return out.Write(name, bytes, error);
    };
    return WriteRenderFiles(frontEnd, s, sink, why);
}

// Without --simulate the pictures show the first cycle and the first tick.
constexpr int64_t kFirstTickMs = 200;

}  // namespace

int RunRender(const Options& o) {
    std::vector<ActionStep> steps;
    if (!ReadSteps(o.actionsFile, steps))
        return 2;
    // Drawn offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        DesktopApplication::QuietOffscreenNotices();
    const int64_t endMs = o.simulateSeconds ? *o.simulateSeconds * 1000 : kFirstTickMs;
    return RunSimulate(o, [&](Platform& p, const Options& mo, sim::SimulatedMachine& m,
                              EventTrace* trace, TextOutput&) {
        DesktopApplication app;
        QtNotifier notifier;
        notifier.SetUnattended(true);  // no step can answer a box during start-up
        p.notifier = &notifier;
        System* system = nullptr;
        std::optional<QtFrontEnd> frontEnd;
        const auto make = [&](System& s) -> FrontEnd& {
            system = &s;
            return frontEnd.emplace(s, TrayView::Presence::Offscreen);
        };
        return StartMonitor(p, mo, make, [&](MessageLoop& loop, HiddenWindow& window) {
            sim::VirtualDriver driver(loop, window, *m.machine, m.clock, m.power, trace);
            // What the views post is taken while the loop and the window are there.
            QObject whileRunning;
            WindowLink link(window, [&] {
                QMetaObject::invokeMethod(
                    &whileRunning,
                    [&] {
                        if (!loop.Quitting())
                            window.DispatchPosted();
                    },
                    Qt::QueuedConnection);
            });
            frontEnd->Connect(link);
            frontEnd->SetReplay(true);  // no file dialog may wait offscreen
            VirtualStepClock clock(driver, m.clock);
            StepPlayer player(*frontEnd, link, notifier, clock, [&] { return loop.Quitting(); });
            notifier.SetUnattended(false);
            int code = 0;
            player.Play(std::move(steps), endMs, [&](int c) {
                code = c;
                QCoreApplication::exit(c);
            });
            app.Exec();
            std::string why;
            if (code == 0 && !WriteInto(o.renderDir, *frontEnd, *system, why)) {
                std::fprintf(stderr, "kelvora: %s\n", why.c_str());
                code = 2;
            }
            if (!loop.Quitting())
                window.Destroy();
            return code;
        });
    });
}

}  // namespace kelvora
