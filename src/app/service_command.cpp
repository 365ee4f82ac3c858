#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/monitor_runs.h"
#include "app/snapshot_publisher.h"
#include "platform/linux/capability_drop.h"
#include "platform/linux/readings_server.h"
#include "platform/linux/service_socket_path.h"
#include "ui/console/console_front_end.h"

namespace kelvora {

namespace {

class ServerSink : public SnapshotSink {
  public:
    explicit ServerSink(linux_platform::ReadingsServer& server) : server_(server) {}
    void Publish(std::string_view text) override { server_.Publish(text); }

  private:
    linux_platform::ReadingsServer& server_;
};

}  // namespace

int RunService(const Options& o) {
    const std::string path =
        o.serveSocket.empty() ? linux_platform::DefaultServiceSocketPath() : o.serveSocket;
    std::string error;
    // Before a board is loaded or a port or file touched: a second service ends here.
    std::unique_ptr<linux_platform::ReadingsServer> server =
        linux_platform::ReadingsServer::Open(path, ::geteuid(), error);
    if (server == nullptr) {
        std::fprintf(stderr, "kelvora: %s\n", error.c_str());
        return 1;
    }
    ServerSink sink(*server);
    return RunMonitorWithoutToken(
        o, [&](Platform& p, const Options& opts, Clock& clock, Power* power, TextOutput& out) {
            // Port access, and then no capability at all.
            linux_platform::CapabilityDroppingPrivilege privilege(*p.io);
            p.io = &privilege;
            // No front end but the console, and that only when asked for.
            FrontEnd none;
            std::optional<ConsoleFrontEnd> console;
            SnapshotPublisher publisher(sink);
            return RunOnRealClock(
                p, opts, clock, power,
                [&](System& s) -> FrontEnd& {
                    return opts.ui == Options::Ui::Console ? console.emplace(s, out) : none;
                },
                [&] { privilege.EnsureDropped(); }, &publisher);
        });
}

}  // namespace kelvora
