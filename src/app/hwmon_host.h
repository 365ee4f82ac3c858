#pragma once
#include <unistd.h>

#include <memory>

#include "app/options.h"
#include "app/program_registry.h"
#include "platform/io_privilege.h"
#include "platform/linux/env_language.h"
#include "platform/linux/hwmon_channel_source.h"
#include "platform/linux/nonblocking_output.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/linux/stderr_notifier.h"
#include "platform/linux/x86_cpuid.h"
#include "platform/platform.h"
#include "sim/port_space.h"
#include "sim/sim_platform.h"

namespace kelvora {

// Port privilege on a run that reads the kernel's sensors: none is needed, none is
// asked for.
class NoPortPrivilege : public IoPrivilege {
  public:
    int PlatformId() override { return kPlatform9x; }
    int MajorVersion() override { return 0; }
    bool ObtainPortAccess(std::string&) override { return true; }
};

// The seams of a run on the kernel's sensors (--hwmon): the channels come from
// libsensors, mapped as the registry file of its own says (hwmon.reg), the CPU from
// CPUID. No port of the machine is touched: the port space is the program's own, in
// which a run may place the speaker it pictures; the named bus locks are the
// process's own, as no bus is used.
class HwmonHost {
  public:
    // Opens libsensors, lists the devices and maps the channels; null, with one line on
    // stderr, when libsensors cannot start or the machine publishes no hwmon device.
    static std::unique_ptr<HwmonHost> OpenOrSay(const Options& o, RegistryUse use);
    HwmonHost(const HwmonHost&) = delete;
    HwmonHost& operator=(const HwmonHost&) = delete;

    Platform Seams();
    // Puts this machine's channels, CPU, settings, language and logs into the seams of
    // a run on the virtual clock, whose clock, speaker ports and power stay its own.
    void LendTo(Platform& p);
    linux_platform::HwmonChannelSource& Source() { return *source_; }
    sim::PortSpace& Ports() { return ports_; }

  private:
    HwmonHost(const Options& o, RegistryUse use) : registry_(o, use) {}

    ProgramRegistry registry_;
    // Where the source says that a device went away or came back: one line each on
    // stderr, never waiting for its reader.
    linux_platform::NonBlockingOutput deviceLines_{STDERR_FILENO, 4096};
    std::unique_ptr<linux_platform::HwmonChannelSource> source_;
    sim::PortSpace ports_;
    NoPortPrivilege io_;
    sim::LocalMutexFactory mutexes_;
    linux_platform::X86Cpuid cpuid_;
    linux_platform::EnvLanguage language_;
    linux_platform::StderrNotifier notifier_;
    linux_platform::OwnedLogOpener logs_;
};

}  // namespace kelvora
