#pragma once
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/linux/env_language.h"
#include "platform/linux/flock_mutex.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/linux/registry_file.h"
#include "sim/machine.h"
#include "sim/registry_presets.h"
#include "sim/sim_platform.h"

namespace kelvora {

// The registry file of the run: the one the options name, else the real machine's
// (--hardware) or the simulated board's own.
std::string RegistryPathOf(const Options& o);

// The board the options name; on a bad board file the message is on stderr and the
// result is null (the run then ends with 2).
std::unique_ptr<sim::Machine> LoadBoardOrSay(const Options& o);

// What a simulated board borrows from this machine when the program runs on it: the
// registry file beneath the board's preset values, named mutexes as lock files of the
// board's own (which no program on the real machine shares), the user's locale for
// the defaults and the log files of the working directory.
class BoardHostSeams {
  public:
    BoardHostSeams(const Options& o, const sim::Machine& board);
    BoardHostSeams(const BoardHostSeams&) = delete;
    BoardHostSeams& operator=(const BoardHostSeams&) = delete;

    void LendTo(sim::SimPlatform& seams);

  private:
    linux_platform::RegistryFile file_;
    sim::PresetRegistry registry_;
    linux_platform::FlockMutexFactory mutexes_;
    linux_platform::EnvLanguage language_;
    linux_platform::OwnedLogOpener logs_;
};

}  // namespace kelvora
