#pragma once
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/power.h"
#include "platform/single_instance.h"

namespace kelvora::sim {

// Power requests of a simulated machine, recorded. A suspend request puts the
// machine to sleep once the current work is done (the driver of the run does the
// sleeping); a power-off ends the run unless the machine is set to refuse it.
class SimPower : public Power {
  public:
    bool Suspend() override;
    void EnableShutdownPrivilege() override { ++privilegeRequests; }
    bool ForcedPowerOff() override;
    bool PollEvent(PowerEvent&) override { return false; }

    // True once per suspend request not yet acted on.
    bool TakeSleepRequest();

    int suspendRequests = 0;
    int powerOffRequests = 0;
    int privilegeRequests = 0;
    bool refusePowerOff = false;
    bool poweredOff = false;

  private:
    bool sleepPending_ = false;
};

// Programs the simulated machine was asked to start and files it was asked to show.
// A view answers `viewFailure` (empty: the viewer started).
class SimLauncher : public Launcher {
  public:
    void RunProgram(const std::string& path) override { runs.push_back(path); }
    std::string ViewFile(const std::string& file, std::FILE*) override {
        views.push_back(file);
        return viewFailure;
    }
    std::vector<std::string> runs;
    std::vector<std::string> views;
    std::string viewFailure;
};

// A simulated run is a tool of its own: it never competes with a running monitor.
class SimInstance : public SingleInstance {
  public:
    bool Acquire() override { return true; }
};

}  // namespace kelvora::sim
