#pragma once

#include "platform/io_privilege.h"
#include "platform/linux/env_language.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/linux/stderr_notifier.h"
#include "platform/linux/x86_cpuid.h"
#include "platform/platform.h"
#include "sim/port_space.h"
#include "sim/sim_platform.h"

namespace kelvora {

class ChannelSource;
class RegistryStore;

// Port privilege on a run whose channels need no port: none is needed, none is
// asked for.
class NoPortPrivilege : public IoPrivilege {
  public:
    int PlatformId() override { return kPlatform9x; }
    int MajorVersion() override { return 0; }
    bool ObtainPortAccess(std::string&) override { return true; }
};

// What a run on a channel source that needs no port (the kernel's sensors, a readings
// service) borrows from this machine: CPUID, the user's language, messages on stderr,
// the logs of the working directory. No port of the machine is touched: the port space
// is the program's own, in which a run may place the speaker it pictures; the named
// bus locks are the process's own, as no bus is used.
class PortlessSeams {
  public:
    // The seams of a run on the real clock, with its settings and channels.
    Platform Seams(RegistryStore& registry, ChannelSource& channels);
    // Puts the machine's part, the settings and the channels into the seams of a run
    // on the virtual clock, whose clock, speaker ports, notifier and power stay its own.
    void LendTo(Platform& p, RegistryStore& registry, ChannelSource& channels);
    sim::PortSpace& Ports() { return ports_; }

  private:
    sim::PortSpace ports_;
    NoPortPrivilege io_;
    sim::LocalMutexFactory mutexes_;
    linux_platform::X86Cpuid cpuid_;
    linux_platform::EnvLanguage language_;
    linux_platform::StderrNotifier notifier_;
    linux_platform::OwnedLogOpener logs_;
};

}  // namespace kelvora
