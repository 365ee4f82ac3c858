#pragma once
#include <string>
#include <string_view>

#include "platform/linux/metrics_http_api.h"

namespace kelvora::linux_platform {

// The metrics endpoint of a run that serves metrics: the HTTP module loaded from beside
// the program (or from its library directory), serving what Publish hands it.
class MetricsHttp {
  public:
    MetricsHttp() = default;
    ~MetricsHttp();
    MetricsHttp(const MetricsHttp&) = delete;
    MetricsHttp& operator=(const MetricsHttp&) = delete;

    // Loads the module and binds `address`:`port`. False, with a one-line reason in
    // `why`, when the module cannot be loaded or the address cannot be bound.
    bool Start(const std::string& address, int port, const char* contentType, std::string& why);
    // The text GET /metrics answers from now on; allocates nothing.
    void Publish(std::string_view text);

  private:
    void* module_ = nullptr;
    KelvoraMetricsHttp* server_ = nullptr;
    KelvoraMetricsHttpPublish publish_ = nullptr;
    KelvoraMetricsHttpStop stop_ = nullptr;
};

}  // namespace kelvora::linux_platform
