#pragma once
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelvora::linux_platform {

// The service's side of the readings socket: a Unix stream socket (mode 0666) on which
// every client that connects is sent the latest published text, after which the
// connection is closed. Nothing is ever read from a client, so nothing a client sends
// changes anything. A thread of its own accepts and writes: at most kMaxClients
// connections at a time (the others wait in the listen queue), each given
// kWriteSeconds to take the text, so that a slow or stopped client holds up no one for
// long and the monitor, which only hands the text over under a short lock, never
// waits for a client. The thread serves with no capability (it gives up its own at
// its start: they are each thread's own).
class ReadingsServer {
  public:
    static constexpr size_t kCapacity = 64 * 1024;  // the longest text published
    static constexpr int kMaxClients = 8;
    static constexpr int kWriteSeconds = 2;

    // Opens the socket at `path` for the user `euid`: its directory prepared as
    // PrepareServiceDirectory says, the lock file "PATH.lock" beside it taken for as
    // long as the service runs (a second service on the same socket is refused), a
    // socket file left by an earlier run replaced. Null, with a one-line reason in
    // `error`, when the directory is refused, another service holds or answers on the
    // socket, or something other than a socket lies at the path.
    static std::unique_ptr<ReadingsServer> Open(const std::string& path, unsigned euid,
                                                std::string& error);
    ~ReadingsServer();
    ReadingsServer(const ReadingsServer&) = delete;
    ReadingsServer& operator=(const ReadingsServer&) = delete;

    // Replaces the text clients are sent; a text longer than kCapacity is not
    // published (the previous one stands). Copies under the lock, allocates nothing.
    void Publish(std::string_view text);

    [[nodiscard]] const std::string& Path() const { return path_; }

  private:
    struct Client {
        int fd = -1;
        size_t sent = 0;
        size_t size = 0;
        long long deadlineMs = 0;
        std::vector<char> text;
    };

    explicit ReadingsServer(std::string path);
    void Serve();
    void Accept(long long nowMs);
    void Send(Client& c, long long nowMs);
    static void Drop(Client& c);

    std::string path_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    int wakeRead_ = -1, wakeWrite_ = -1;
    dev_t socketDev_ = 0;
    ino_t socketIno_ = 0;

    std::mutex latestLock_;
    std::vector<char> latest_;  // kCapacity bytes
    size_t latestSize_ = 0;

    Client clients_[kMaxClients];
    std::thread thread_;
};

}  // namespace kelvora::linux_platform
