// The one place that puts the program together with the outside world: it knows the
// simulated machine and the Linux implementations of the seams, so nothing else does.
#include "app/program_platform.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "app/board_kernel.h"
#include "app/board_loader.h"
#include "app/connect_host.h"
#include "app/hwmon_host.h"
#include "app/lock_choice.h"
#include "app/program_registry.h"
#include "platform/linux/env_language.h"
#include "platform/linux/flock_mutex.h"
#include "platform/linux/iopl_privilege.h"
#include "platform/linux/kernel_port_claims.h"
#include "platform/linux/kernel_root.h"
#include "platform/linux/nonblocking_output.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/linux/registry_file.h"
#include "platform/linux/stderr_notifier.h"
#include "platform/linux/x86_cpuid.h"
#include "platform/linux/x86_port_io.h"
#include "sim/board_file.h"
#include "sim/registry_presets.h"
#include "sim/sim_platform.h"

namespace kelvora {

using linux_platform::EnvLanguage;
using linux_platform::RegistryFile;

namespace {

// The kernel's claims on the ports, and standard error for the lines that tell them.
// A simulated board meets a kernel only when KELVORA_KERNEL_ROOT names a fake tree of
// one (BoardKernelClaims); this machine's ports always meet this machine's kernel (or
// that tree).
class ClaimsSeams {
  public:
    explicit ClaimsSeams(std::unique_ptr<PortClaims> claims) : claims_(std::move(claims)) {}
    void Fill(Platform& p) {
        if (claims_ == nullptr)
            return;
        p.claims = claims_.get();
        p.warnings = &stderr_;
    }

  private:
    std::unique_ptr<PortClaims> claims_;
    linux_platform::BlockingOutput stderr_{STDERR_FILENO};
};

class SimulatedPlatform : public ProgramPlatform {
  public:
    SimulatedPlatform(const Options& o, RegistryUse use)
        : machine_(LoadBoard(o.board)),
          seams_(*machine_, true),
          mutexes_(ChosenLockDirectory(false, o.board), linux_platform::kLockWaitMs,
                   ChosenLockFileMode()),
          registry_(o, use),
          presets_(registry_.Store(), machine_->registry),
          claims_(BoardKernelClaims()) {
        seams_.mutexes = &mutexes_;
        seams_.registry = &presets_;
        seams_.language = &language_;
        seams_.logs = &logs_;
    }
    Platform Seams() override {
        Platform p = seams_.platform();
        claims_.Fill(p);
        return p;
    }

  private:
    std::unique_ptr<sim::Machine> machine_;
    sim::SimPlatform seams_;
    linux_platform::FlockMutexFactory mutexes_;
    ProgramRegistry registry_;
    sim::PresetRegistry presets_;  // the board's values under the file's
    EnvLanguage language_;
    linux_platform::OwnedLogOpener logs_;
    ClaimsSeams claims_;
};

class HardwarePlatform : public ProgramPlatform {
  public:
    HardwarePlatform(const Options& o, RegistryUse use)
        : mutexes_(ChosenLockDirectory(true, o.board), linux_platform::kLockWaitMs,
                   ChosenLockFileMode()),
          registry_(o, use),
          claims_(std::make_unique<linux_platform::KernelPortClaims>(
              linux_platform::KernelRoot().value_or(""))) {}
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
        claims_.Fill(p);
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
    ClaimsSeams claims_;  // made with the platform, before any capability is given up
};

// The kernel's sensors: no port is touched.
class HwmonPlatform : public ProgramPlatform {
  public:
    explicit HwmonPlatform(std::unique_ptr<HwmonHost> host) : host_(std::move(host)) {}
    Platform Seams() override { return host_->Seams(); }
    HwmonHost* Hwmon() override { return host_.get(); }
    sim::PortSpace* OwnPorts() override { return &host_->Ports(); }

  private:
    std::unique_ptr<HwmonHost> host_;
};

// A readings service's client: no port is touched.
class ConnectPlatform : public ProgramPlatform {
  public:
    explicit ConnectPlatform(std::unique_ptr<ConnectHost> host) : host_(std::move(host)) {}
    Platform Seams() override { return host_->Seams(); }
    sim::PortSpace* OwnPorts() override { return &host_->Ports(); }

  private:
    std::unique_ptr<ConnectHost> host_;
};

}  // namespace

std::unique_ptr<ProgramPlatform> MakeProgramPlatform(const Options& options, RegistryUse use) {
    if (options.hwmon) {
        std::unique_ptr<HwmonHost> host = HwmonHost::OpenOrSay(options, use);
        if (host == nullptr)
            return nullptr;
        return std::make_unique<HwmonPlatform>(std::move(host));
    }
    if (options.connect) {
        std::unique_ptr<ConnectHost> host = ConnectHost::OpenOrSay(options, use);
        if (host == nullptr)
            return nullptr;
        return std::make_unique<ConnectPlatform>(std::move(host));
    }
    if (options.hardware)
        return std::make_unique<HardwarePlatform>(options, use);
    return std::make_unique<SimulatedPlatform>(options, use);
}

}  // namespace kelvora
