#pragma once
#include <functional>

#include "app/hidden_window.h"
#include "app/options.h"
#include "platform/message_loop.h"
#include "platform/platform.h"
#include "platform/text_output.h"
#include "system.h"

namespace kelvora {

// Another monitor runs: says so in one line on stderr; returns the exit code, 0.
[[nodiscard]] int EndAsSecondMonitor();

// Drives the message loop once the monitor has started; returns the exit code.
using MonitorLoopRun = std::function<int(MessageLoop& loop, HiddenWindow& window)>;

// What every monitor run does between its seams and its clock: the front end (the
// console one, writing to `console`, when that is given), the hidden window,
// RegisterMainClass (the single-instance token of the seams, when they hold one not
// yet taken, and port access) and InitInstance; then `run` takes over the loop.
// Returns 0 when another monitor runs (said in one line on stderr), 1 without port access (the
// message has been shown), else run's code.
[[nodiscard]] int StartMonitor(const Platform& p, const Options& o, TextOutput* console,
                               const MonitorLoopRun& run);

// Makes the run's front end once the System it shows exists; the front end belongs
// to the maker and outlives the run.
using FrontEndMaker = std::function<FrontEnd&(System& s)>;

// The same with the front end that `makeFrontEnd` makes. After every evaluation the
// hidden window tells the run's publishers: the metrics of --metrics and --textfile,
// and `publisher` when given (the service's snapshot); this is the one place where
// what a cycle read leaves the monitor.
[[nodiscard]] int StartMonitor(const Platform& p, const Options& o,
                               const FrontEndMaker& makeFrontEnd, const MonitorLoopRun& run,
                               CycleListener* publisher = nullptr);

}  // namespace kelvora
