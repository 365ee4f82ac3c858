#include "platform/linux/metrics_http_api.h"

#include <cstdio>
#include <string>

#include "platform/linux/http/metrics_server.h"
#include "platform/linux/published_text.h"

namespace {

// Room for a whole board's text: publishing never grows the buffer after start.
constexpr size_t kTextCapacity = 32 * 1024;

}  // namespace

struct KelvoraMetricsHttp {
    kelvora::linux_platform::PublishedText text{kTextCapacity};
    kelvora::linux_platform::MetricsServer server;
    explicit KelvoraMetricsHttp(const char* contentType) : server(text, contentType) {}
};

extern "C" {

__attribute__((visibility("default"))) KelvoraMetricsHttp* kelvora_metrics_http_start(
    const char* address, int port, const char* contentType, char* why, size_t whyBytes) {
    auto* http = new KelvoraMetricsHttp(contentType);
    std::string reason;
    if (!http->server.Start(address, port, reason)) {
        std::snprintf(why, whyBytes, "%s", reason.c_str());
        delete http;
        return nullptr;
    }
    return http;
}

__attribute__((visibility("default"))) void kelvora_metrics_http_publish(KelvoraMetricsHttp* http,
                                                                         const char* text,
                                                                         size_t length) {
    http->text.Publish({text, length});
}

__attribute__((visibility("default"))) void kelvora_metrics_http_stop(KelvoraMetricsHttp* http) {
    // A server whose threads have not all ended keeps its text for them.
    if (http->server.Stop())
        delete http;
}

}  // extern "C"
