#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_output.h"
#include "ui/front_end.h"

namespace kelvora {

struct System;
struct TrayState;

// The cycle's report as the console prints it (UTF-8), formatted into a buffer of
// the caller's: no allocation. Holds up to kConsoleReportBytes bytes; a report that
// would be longer (labels of code page 1252 grow in UTF-8) is cut.
inline constexpr size_t kConsoleReportBytes = 2048;
std::string_view FormatConsoleCycle(System& s, const TrayState& tray,
                                    char (&buffer)[kConsoleReportBytes]);

// The same as a string (for tests and tools; this one allocates).
std::string ConsoleCycleText(System& s, const TrayState& tray);

// The terminal front end: after every timer-driven cycle, the sixteen values with
// their states and the tooltip text, as one write that never waits for the reader.
// It has no main window to open: every cycle's report already shows what the main
// window would.
class ConsoleFrontEnd : public FrontEnd {
  public:
    ConsoleFrontEnd(System& s, TextOutput& out) : s_(s), out_(out) {}
    void CycleDone(const TrayState& tray) override;

  private:
    System& s_;
    TextOutput& out_;
    char report_[kConsoleReportBytes] = {};
};

}  // namespace kelvora
