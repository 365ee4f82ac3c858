/*
 * Sets up a run that takes its channels from a service's socket, and decides whether it may start
 * before the service has answered. A read-only use gets one fetch and no host if that fails; any
 * other use gets its host in every case, after a bounded wait.
 */
#include "app/connect_host.h"

#include <time.h>

#include <cstdio>
#include <string>

#include "platform/linux/service_socket_path.h"

namespace kelvora {

namespace {

constexpr long kRetryMs = 200;

void Pause(long ms) {
    // nanosleep wants the nanosecond part below one second, hence the split: 200 ms becomes 0 s
    // and 200000000 ns.
    const timespec delay{ms / 1000, (ms % 1000) * 1000000};
    ::nanosleep(&delay, nullptr);
}

// Asks the service again until it answers or `ms` have passed.
void WaitForFirstReading(linux_platform::ServiceChannelSource& source, int ms) {
    // At 10000 ms in steps of 200 this is at most 50 more fetches; only the pauses count towards
    // the limit.
    for (int waited = 0; waited < ms && !source.Answering(); waited += kRetryMs) {
        Pause(kRetryMs);
        source.Fetch();
    }
}

}  // namespace

std::unique_ptr<ConnectHost> ConnectHost::OpenOrSay(const Options& o, RegistryUse use) {
    std::string socket =
        o.connectSocket.empty() ? linux_platform::DefaultClientSocketPath() : o.connectSocket;
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<ConnectHost> host(new ConnectHost(o, use, std::move(socket)));
    linux_platform::ServiceChannelSource& source = host->source_;
    if (use == RegistryUse::ReadOnly) {
        // A one-shot report needs the service now.
        source.TellChanges(false);
        if (source.Fetch())
            return host;
        std::fprintf(stderr, "kelvora: no readings from the service on %s: %s\n",
                     source.SocketPath().c_str(), source.Failure());
        return nullptr;
    }
    if (!source.Fetch())
        WaitForFirstReading(source, kFirstReadingWaitMs);
    return host;
}

Platform ConnectHost::Seams() {
    return seams_.Seams(registry_.Store(), source_);
}

}  // namespace kelvora
