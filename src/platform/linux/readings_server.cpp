/*
 * Hands the latest text to local clients from one poll() loop on a thread of its own. Open claims
 * the path step by step (directory, lock, stale socket, new socket, wake pipe) and starts the
 * thread last, when all that Serve uses is in place. Publish and Accept share latest_ and
 * latestSize_ under latestLock_; the client slots need no lock, since only the serving thread
 * touches them while it runs. Accept copies the text into a free slot, and Send writes from that
 * copy over as many rounds as the client needs. The destructor wakes the thread through the pipe
 * and joins it before it closes anything.
 */
#include "platform/linux/readings_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/linux/atomic_file.h"
#include "platform/linux/capability_drop.h"
#include "platform/linux/owned_file.h"
#include "platform/linux/service_socket_path.h"

namespace kelvora::linux_platform {

namespace {

constexpr int kBacklog = 16;

// Monotonic, so that setting the system's clock neither shortens nor stretches a client's time.
// For example 12 s and 345678901 ns give 12345.
long long NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Reads errno, so it has to be called before any cleanup that may change it, as Open does ahead of
// its unlink().
std::string SystemError(const std::string& what) {
    return what + " (" + std::strerror(errno) + ")";
}

// Whether another service accepts connections on the socket.
bool Answers(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

// Nothing the monitor's signals ask for is delivered to the serving thread: they stay
// the main thread's, which takes SIGTERM and its kind through its own descriptor.
class AllSignalsBlocked {
  public:
    AllSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

  private:
    sigset_t before_{};
};

}  // namespace

// Every buffer gets its full size here, so Publish and Accept can copy up to kCapacity bytes
// without allocating or checking the room again.
ReadingsServer::ReadingsServer(std::string path) : path_(std::move(path)), latest_(kCapacity) {
    for (Client& c : clients_)
        c.text.resize(kCapacity);
}

std::unique_ptr<ReadingsServer> ReadingsServer::Open(const std::string& path, unsigned euid,
                                                     std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too: the last byte stays the zero that ends the name,
    // which the zeroed address already holds.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "the socket path \"" + path + "\" is empty or longer than " +
                std::to_string(sizeof address.sun_path - 1) + " bytes";
        return nullptr;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    std::string why;
    if (!PrepareServiceDirectory(ParentDirectory(path), euid, why)) {
        error = "not serving on " + path + ": " + why;
        return nullptr;
    }
    // From here on a plain return is enough on failure: the destructor closes whatever has been
    // opened, and skips the thread while it is not joinable.
    std::unique_ptr<ReadingsServer> server(new ReadingsServer(path));
    const std::string lockPath = path + ".lock";
    server->lockFd_ = OpenOwnedFile(lockPath, O_RDWR | O_CREAT, 0600, why);
    if (server->lockFd_ < 0) {
        error = "not serving on " + path + ": its lock file " + lockPath + " " + why;
        return nullptr;
    }
    // Taken before the socket file is looked at, so that two services starting together cannot
    // both find it stale and remove each other's. The kernel releases the lock when the process
    // ends, so a lock file left behind blocks no one.
    if (::flock(server->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        error = "another service is serving on " + path;
        return nullptr;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = "not serving on " + path + ": it is not a socket (and is left as it is)";
            return nullptr;
        }
        if (Answers(address)) {
            error = "another service answers on " + path;
            return nullptr;
        }
        ::unlink(path.c_str());  // an earlier run's socket, which no one answers any more
    }
    // Non-blocking, because Accept calls accept4() until no one is waiting, and a blocking call
    // would then stop the thread for all clients.
    server->listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (server->listenFd_ < 0 ||
        ::bind(server->listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
            0) {
        error = SystemError("the socket " + path + " cannot be created");
        return nullptr;
    }
    // The directory is the user's (or root's) alone: the name still is the new socket.
    if (::chmod(path.c_str(), 0666) != 0 || ::lstat(path.c_str(), &st) != 0 ||
        ::listen(server->listenFd_, kBacklog) != 0) {
        error = SystemError("the socket " + path + " cannot be opened to clients");
        ::unlink(path.c_str());
        return nullptr;
    }
    // The destructor compares these with the file at the path, to remove only the socket made
    // here.
    server->socketDev_ = st.st_dev;
    server->socketIno_ = st.st_ino;
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = SystemError("the service cannot start");
        ::unlink(path.c_str());
        return nullptr;
    }
    server->wakeRead_ = wake[0];
    server->wakeWrite_ = wake[1];
    AllSignalsBlocked blocked;  // the thread starts with them blocked
    // The raw pointer stays good: the object is on the heap, cannot be copied or moved, and its
    // destructor joins the thread.
    server->thread_ = std::thread([s = server.get()] { s->Serve(); });
    return server;
}

ReadingsServer::~ReadingsServer() {
    if (thread_.joinable()) {
        const char stop = 0;
        (void)!::write(wakeWrite_, &stop, 1);
        thread_.join();
    }
    for (Client& c : clients_)
        Drop(c);
    struct stat st {};
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        // Gone with the service, unless another has taken the name since.
        if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == socketDev_ &&
            st.st_ino == socketIno_) {
            ::unlink(path_.c_str());
        }
    }
    // The lock goes after the socket file is removed; released earlier, it would let a successor
    // bind the name between the check and the unlink().
    for (int fd : {wakeRead_, wakeWrite_, lockFd_}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void ReadingsServer::Publish(std::string_view text) {
    if (text.size() > kCapacity)
        return;
    std::lock_guard<std::mutex> hold(latestLock_);
    std::copy(text.begin(), text.end(), latest_.begin());
    latestSize_ = text.size();
}

void ReadingsServer::Drop(Client& c) {
    if (c.fd >= 0)
        ::close(c.fd);
    c.fd = -1;
}

// Sends until the text is out, the connection fails or the client's buffer is full. With 5000
// bytes of which the first call takes 3000, the next offers the remaining 2000; on EAGAIN the slot
// keeps its place for a later round, unless its deadline has come.
void ReadingsServer::Send(Client& c, long long nowMs) {
    while (c.fd >= 0 && c.sent < c.size) {
        const ssize_t n =
            ::send(c.fd, c.text.data() + c.sent, c.size - c.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno == EAGAIN && nowMs < c.deadlineMs)
                return;  // the client takes it later, or its time runs out
            Drop(c);
        }
    }
    Drop(c);  // all of it sent: the end of the text is the end of the connection
}

void ReadingsServer::Accept(long long nowMs) {
    for (Client& c : clients_) {
        if (c.fd >= 0)
            continue;
        // A failed accept4() stores -1, which leaves the slot marked free.
        c.fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c.fd < 0)
            return;  // no one else waiting
        {
            // The client gets a copy of its own, so a Publish during a slow send cannot mix two
            // texts, and the lock is not held while sending.
            std::lock_guard<std::mutex> hold(latestLock_);
            std::copy_n(latest_.begin(), latestSize_, c.text.begin());
            c.size = latestSize_;
        }
        c.sent = 0;
        c.deadlineMs = nowMs + kWriteSeconds * 1000;
        Send(c, nowMs);  // before the first cycle has published: closed at once
    }
}

void ReadingsServer::Serve() {
    // Capabilities are each thread's own: the serving thread, which needs none, gives
    // them all up before it serves anyone.
    std::string why;
    if (!DropAllCapabilities(why))
        std::fprintf(stderr, "kelvora: the service's socket thread keeps its capabilities: %s\n",
                     why.c_str());
    for (;;) {
        pollfd fds[2 + kMaxClients];
        int slots[kMaxClients];
        int count = 0;
        long long nearest = -1;
        bool room = false;
        for (int i = 0; i < kMaxClients; ++i) {
            const Client& c = clients_[i];
            if (c.fd < 0) {
                room = true;
                continue;
            }
            // Busy clients are packed behind the two fixed entries, and slots leads back to them:
            // with clients 0 and 3 busy, fds[2] and fds[3] belong to slots 0 and 3.
            fds[2 + count] = {c.fd, POLLOUT, 0};
            slots[count++] = i;
            nearest = nearest < 0 ? c.deadlineMs : std::min(nearest, c.deadlineMs);
        }
        fds[0] = {wakeRead_, POLLIN, 0};
        // poll() ignores an entry with a negative descriptor, so waiting connections do not wake
        // the loop over and over while no slot is free.
        fds[1] = {room ? listenFd_ : -1, POLLIN, 0};  // a full house leaves the rest queued
        const long long now = NowMs();
        // Sleeps no longer than the nearest deadline: 12000 at time 11500 gives 500 ms, one
        // already past gives 0, and with no client it waits without limit.
        const int timeout = nearest < 0 ? -1 : static_cast<int>(std::max(0LL, nearest - now));
        if (::poll(fds, static_cast<nfds_t>(2 + count), timeout) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        const long long after = NowMs();
        // Clients are served before Accept runs, since Accept may refill a freed slot, and the
        // revents gathered for the old client would then be applied to the new one.
        for (int k = 0; k < count; ++k) {
            Client& c = clients_[slots[k]];
            if (fds[2 + k].revents != 0 || after >= c.deadlineMs)
                Send(c, after);
        }
        if ((fds[1].revents & POLLIN) != 0)
            Accept(after);
    }
}

}  // namespace kelvora::linux_platform
