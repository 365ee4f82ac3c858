#pragma once
#include <memory>
#include <string>

#include "platform/linux/published_text.h"

namespace kelvora::linux_platform {

// The HTTP endpoint a Prometheus server scrapes: GET /metrics answers the latest
// published text, GET / a short page linking to it, anything else 404. Its threads
// never touch the program's state: they copy the published text and nothing more.
// Connections are kept alive (as many requests as a scraper sends) with Nagle's
// delay off; the server has a fixed number of threads and refuses large requests.
class MetricsServer {
  public:
    MetricsServer(PublishedText& text, const char* contentType);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    // Binds `address`:`port` and starts serving on threads of its own. False, with the
    // reason in `why`, when the address cannot be bound (a port that is taken, an
    // address this machine does not have).
    bool Start(const std::string& address, int port, std::string& why);
    // The port bound (the one chosen, when 0 was asked for); 0 before Start.
    [[nodiscard]] int Port() const { return port_; }
    // Stops serving. False when a thread still serves a connection kept open after a
    // short wait: it is then left running, and the text it reads must outlive it.
    bool Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// The threads that answer requests, at most.
inline constexpr int kMetricsServerThreads = 8;

}  // namespace kelvora::linux_platform
