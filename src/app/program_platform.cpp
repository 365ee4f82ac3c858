// The one place that puts the program together with the outside world: it knows the
// simulated machine and the Linux implementations of the seams, so nothing else does.
#include "app/program_platform.h"

#include "app/board_loader.h"
#include "app/lock_choice.h"
#include "app/registry_choice.h"
#include "platform/linux/env_language.h"
#include "platform/linux/flock_mutex.h"
#include "platform/linux/iopl_privilege.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/linux/registry_file.h"
#include "platform/linux/stderr_notifier.h"
#include "platform/linux/x86_cpuid.h"
#include "platform/linux/x86_port_io.h"
#include "platform/read_only_registry.h"
#include "sim/board_file.h"
#include "sim/registry_presets.h"
#include "sim/sim_platform.h"

namespace kelvora {

using linux_platform::EnvLanguage;
using linux_platform::RegistryFile;

namespace {

// The settings key: the registry file of --registry or its default place; seen
// through a read-only window by the commands that write no file. Such a command runs
// for a moment: it reads the file as it first found it (one batch for the whole run),
// so the file is looked at on disk once.
class ProgramRegistry {
  public:
    ProgramRegistry(const Options& o, RegistryUse use)
        : file_(ChosenRegistryPath(o.hardware, o.board, o.registryFile)), readOnly_(file_) {
        store_ = use == RegistryUse::ReadOnly ? static_cast<RegistryStore*>(&readOnly_) : &file_;
        if (store_ == &readOnly_)
            file_.BeginBatch();
    }
    ~ProgramRegistry() {
        if (store_ == &readOnly_)
            file_.EndBatch();
    }
    ProgramRegistry(const ProgramRegistry&) = delete;
    ProgramRegistry& operator=(const ProgramRegistry&) = delete;
    RegistryStore& Store() { return *store_; }

  private:
    RegistryFile file_;
    ReadOnlyRegistry readOnly_;
    RegistryStore* store_;
};

class SimulatedPlatform : public ProgramPlatform {
  public:
    SimulatedPlatform(const Options& o, RegistryUse use)
        : machine_(LoadBoard(o.board)),
          seams_(*machine_, true),
          mutexes_(ChosenLockDirectory(false, o.board)),
          registry_(o, use),
          presets_(registry_.Store(), machine_->registry) {
        seams_.mutexes = &mutexes_;
        seams_.registry = &presets_;
        seams_.language = &language_;
        seams_.logs = &logs_;
    }
    Platform Seams() override { return seams_.platform(); }

  private:
    std::unique_ptr<sim::Machine> machine_;
    sim::SimPlatform seams_;
    linux_platform::FlockMutexFactory mutexes_;
    ProgramRegistry registry_;
    sim::PresetRegistry presets_;  // the board's values under the file's
    EnvLanguage language_;
    linux_platform::OwnedLogOpener logs_;
};

class HardwarePlatform : public ProgramPlatform {
  public:
    HardwarePlatform(const Options& o, RegistryUse use)
        : mutexes_(ChosenLockDirectory(true, o.board)), registry_(o, use) {}
    Platform Seams() override {
        Platform p;
        p.ports = &ports_;
        p.io = &io_;
        p.mutexes = &mutexes_;
        p.cpuid = &cpuid_;
        p.registry = &registry_.Store();
        p.language = &language_;
        p.notifier = &notifier_;
        p.logs = &logs_;
        return p;
    }

  private:
    linux_platform::X86PortIo ports_;
    linux_platform::IoplPrivilege io_;
    linux_platform::FlockMutexFactory mutexes_;
    linux_platform::X86Cpuid cpuid_;
    ProgramRegistry registry_;
    EnvLanguage language_;
    linux_platform::StderrNotifier notifier_;
    linux_platform::OwnedLogOpener logs_;
};

}  // namespace

std::unique_ptr<ProgramPlatform> MakeProgramPlatform(const Options& options, RegistryUse use) {
    if (options.hardware)
        return std::make_unique<HardwarePlatform>(options, use);
    return std::make_unique<SimulatedPlatform>(options, use);
}

}  // namespace kelvora
