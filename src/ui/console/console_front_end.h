#pragma once
#include <cstdio>
#include <string>

#include "ui/front_end.h"

namespace kelvora {

struct System;
struct TrayState;

// The terminal front end: after every timer-driven cycle, the sixteen values with
// their states and the tooltip text. It has no main window to open: every cycle's
// report already shows what the main window would.
class ConsoleFrontEnd : public FrontEnd {
  public:
    ConsoleFrontEnd(System& s, std::FILE* out) : s_(s), out_(out) {}
    void CycleDone(const TrayState& tray) override;

  private:
    System& s_;
    std::FILE* out_;
};

// The cycle's report as the console prints it (UTF-8).
std::string ConsoleCycleText(System& s, const TrayState& tray);

}  // namespace kelvora
