#include "platform/linux/http/metrics_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <httplib.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace kelvora::linux_platform {

namespace {

// A scraper's connection stays open across its scrapes (Prometheus scrapes every 15 s by
// default) while a thread waits on it; a connection idle longer is closed.
constexpr time_t kKeepAliveSeconds = 20;
// As many requests on one connection as a scraper sends.
constexpr size_t kKeepAliveRequests = 1u << 30;
// A scrape has no body: a request that brings one larger than this is refused.
constexpr size_t kRequestBodyBytes = 1024;

constexpr const char* kIndexPage =
    "<!DOCTYPE html>\n<html><head><title>Kelvora</title></head><body>\n"
    "<h1>Kelvora</h1>\n<p><a href=\"/metrics\">Metrics</a></p>\n</body></html>\n";

// The listening socket reuses an address in TIME_WAIT (a restart binds at once) but
// never shares a port another socket listens on: a taken port fails to bind.
void ListeningSocketOptions(socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

// How long Stop waits for the connections that are kept open to end.
constexpr auto kStopWait = std::chrono::seconds(1);

struct MetricsServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ended;
    bool listening = false;
};

MetricsServer::MetricsServer(PublishedText& text, const char* contentType)
    : impl_(std::make_unique<Impl>()) {
    httplib::Server& server = impl_->server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kMetricsServerThreads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(kKeepAliveRequests);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_payload_max_length(kRequestBodyBytes);
    server.set_socket_options(ListeningSocketOptions);
    // Every request is answered here, before the routes: /metrics with the latest text,
    // / with the page that links to it, anything else 404.
    const std::string type = contentType;
    server.set_pre_routing_handler(
        [&text, type](const httplib::Request& req, httplib::Response& res) {
            const bool get = req.method == "GET";
            if (get && req.path == "/metrics") {
                std::string body;
                text.CopyLatest(body);
                res.set_content(body, type);
            } else if (get && req.path == "/") {
                res.set_content(kIndexPage, "text/html; charset=utf-8");
            } else {
                res.status = 404;
                res.set_content("Not Found\n", "text/plain; charset=utf-8");
            }
            return httplib::Server::HandlerResponse::Handled;
        });
}

MetricsServer::~MetricsServer() {
    Stop();
}

bool MetricsServer::Start(const std::string& address, int port, std::string& why) {
    errno = 0;
    if (!impl_->server.bind_to_port(address, port)) {
        why = errno != 0 ? std::strerror(errno) : "the address cannot be bound";
        return false;
    }
    port_ = port;
    impl_->listening = true;
    impl_->thread = std::thread([impl = impl_.get()] {
        impl->server.listen_after_bind();
        std::lock_guard<std::mutex> hold(impl->mutex);
        impl->listening = false;
        impl->ended.notify_all();
    });
    return true;
}

bool MetricsServer::Stop() {
    if (impl_ == nullptr)
        return false;
    if (!impl_->thread.joinable())
        return true;
    impl_->server.stop();
    bool ended = false;
    {
        std::unique_lock<std::mutex> hold(impl_->mutex);
        ended = impl_->ended.wait_for(hold, kStopWait, [this] { return !impl_->listening; });
    }
    if (ended) {
        impl_->thread.join();
        return true;
    }
    // A thread still waits on a connection kept open (the library looks at it again only
    // when its keep-alive time is up): the program is ending, so the threads are left to
    // end with it, and what they use is never freed.
    impl_->thread.detach();
    (void)impl_.release();
    return false;
}

}  // namespace kelvora::linux_platform
