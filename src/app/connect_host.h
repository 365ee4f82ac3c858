#pragma once
#include <memory>

#include "app/options.h"
#include "app/portless_seams.h"
#include "app/program_registry.h"
#include "platform/linux/service_channel_source.h"
#include "platform/platform.h"
#include "sim/port_space.h"

namespace kelvora {

// The seams of a client of the readings service (--connect): the channels come from
// the service's socket, the settings from a registry file of the user's own
// (connect.reg), the CPU from CPUID. No port is touched and no privilege asked for
// (PortlessSeams).
class ConnectHost {
  public:
    // How long a monitor started before its service waits for a first reading, so that
    // its defaults see the service's channels.
    static constexpr int kFirstReadingWaitMs = 10000;

    // The socket of --connect, else the default one. A one-shot command (--once,
    // --info: RegistryUse::ReadOnly) needs a service that answers now: null when none
    // does (said on stderr). A monitor starts either way: it waits for a first reading
    // up to kFirstReadingWaitMs, then runs with the channels absent until the service
    // answers.
    static std::unique_ptr<ConnectHost> OpenOrSay(const Options& o, RegistryUse use);
    ConnectHost(const ConnectHost&) = delete;
    ConnectHost& operator=(const ConnectHost&) = delete;

    Platform Seams();
    linux_platform::ServiceChannelSource& Source() { return source_; }
    sim::PortSpace& Ports() { return seams_.Ports(); }

  private:
    ConnectHost(const Options& o, RegistryUse use, std::string socket)
        : registry_(o, use), source_(std::move(socket)) {}

    ProgramRegistry registry_;
    linux_platform::ServiceChannelSource source_;
    PortlessSeams seams_;
};

}  // namespace kelvora
