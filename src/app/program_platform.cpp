// The one place that puts the program together with the outside world: it knows the
// simulated machine and the Linux implementations of the seams, so nothing else does.
#include "app/program_platform.h"

#include "platform/linux/flock_mutex.h"
#include "platform/linux/iopl_privilege.h"
#include "platform/linux/stderr_notifier.h"
#include "platform/linux/x86_cpuid.h"
#include "platform/linux/x86_port_io.h"
#include "platform/registry_store.h"
#include "sim/board_file.h"
#include "sim/sim_platform.h"

namespace kelvora {

namespace {

// Stands in for the registry file store until it is merged: a key that cannot be
// created or opened, so every write does nothing and every read fails.
class UnavailableRegistry : public RegistryStore {
  public:
    bool CreateKey() override { return false; }
    bool OpenKey() override { return false; }
    bool QueryValue(const std::string&, uint32_t&, std::vector<uint8_t>&) override { return false; }
    bool SetValue(const std::string&, uint32_t, const std::vector<uint8_t>&) override {
        return false;
    }
    void BeginBatch() override {}
    void EndBatch() override {}
};

std::unique_ptr<RegistryStore> OpenRegistry(const Options&, RegistryUse) {
    return std::make_unique<UnavailableRegistry>();
}

class SimulatedPlatform : public ProgramPlatform {
  public:
    SimulatedPlatform(const Options& o, RegistryUse use)
        : machine_(sim::LoadBoard(o.board)),
          seams_(*machine_, true),
          mutexes_(linux_platform::DefaultLockDirectory()),
          registry_(OpenRegistry(o, use)) {
        seams_.mutexes = &mutexes_;
        seams_.registry = registry_.get();
    }
    Platform Seams() override { return seams_.platform(); }

  private:
    std::unique_ptr<sim::Machine> machine_;
    sim::SimPlatform seams_;
    linux_platform::FlockMutexFactory mutexes_;
    std::unique_ptr<RegistryStore> registry_;
};

class HardwarePlatform : public ProgramPlatform {
  public:
    HardwarePlatform(const Options& o, RegistryUse use)
        : mutexes_(linux_platform::DefaultLockDirectory()), registry_(OpenRegistry(o, use)) {}
    Platform Seams() override {
        Platform p;
        p.ports = &ports_;
        p.io = &io_;
        p.mutexes = &mutexes_;
        p.cpuid = &cpuid_;
        p.registry = registry_.get();
        p.language = &language_;
        p.notifier = &notifier_;
        return p;
    }

  private:
    linux_platform::X86PortIo ports_;
    linux_platform::IoplPrivilege io_;
    linux_platform::FlockMutexFactory mutexes_;
    linux_platform::X86Cpuid cpuid_;
    std::unique_ptr<RegistryStore> registry_;
    sim::FixedLanguage language_{0x0409};  // until the language comes from the environment
    linux_platform::StderrNotifier notifier_;
};

}  // namespace

std::unique_ptr<ProgramPlatform> MakeProgramPlatform(const Options& options, RegistryUse use) {
    if (options.hardware)
        return std::make_unique<HardwarePlatform>(options, use);
    return std::make_unique<SimulatedPlatform>(options, use);
}

}  // namespace kelvora
