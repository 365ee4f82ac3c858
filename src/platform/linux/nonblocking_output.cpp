#include "platform/linux/nonblocking_output.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

// A descriptor of its own on what `fd` is open on, non-blocking; -1 when there is none.
int ReopenNonBlocking(int fd) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

NonBlockingOutput::NonBlockingOutput(int fd, size_t capacity)
    : fd_(fd), buffer_(new char[capacity]), capacity_(capacity) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))
        return;
    if (S_ISSOCK(st.st_mode)) {
        kind_ = Kind::kSocket;
        return;
    }
    kind_ = Kind::kStream;
    const int own = ReopenNonBlocking(fd);
    if (own >= 0) {
        fd_ = own;
        ownFd_ = true;
    }
}

NonBlockingOutput::~NonBlockingOutput() {
    if (ownFd_)
        ::close(fd_);
}

// Bytes the reader took, 0 when it takes none now, -1 when it never will.
long NonBlockingOutput::Send(const char* data, size_t size) {
    while (true) {
        ssize_t n = -1;
        if (kind_ == Kind::kSocket) {
            n = ::send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        } else if (kind_ == Kind::kStream && !ownFd_) {
            // No descriptor of our own: a pipe or terminal that polls writable takes
            // PIPE_BUF bytes without waiting.
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 0) != 1 || (p.revents & POLLOUT) == 0)
                return (p.revents & (POLLERR | POLLHUP)) != 0 ? -1 : 0;
            n = ::write(fd_, data, size < PIPE_BUF ? size : PIPE_BUF);
        } else {
            n = ::write(fd_, data, size);
        }
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

void NonBlockingOutput::Drain() {
    while (start_ < end_) {
        const long n = Send(buffer_.get() + start_, end_ - start_);
        if (n < 0) {
            start_ = end_;  // a reader that is gone takes nothing more
            break;
        }
        if (n == 0)
            break;
        start_ += static_cast<size_t>(n);
    }
    if (start_ == end_)
        start_ = end_ = 0;
}

bool NonBlockingOutput::Append(std::string_view text) {
    if (end_ + text.size() > capacity_ && start_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (end_ + text.size() > capacity_)
        return false;
    std::memcpy(buffer_.get() + end_, text.data(), text.size());
    end_ += text.size();
    return true;
}

void NonBlockingOutput::Write(std::string_view lines) {
    Drain();
    if (dropped_ > 0 && start_ == end_) {
        char notice[96];
        const int n = std::snprintf(notice, sizeof notice,
                                    "kelvora: %ld lines of output were dropped while the "
                                    "output was not read\n",
                                    dropped_);
        if (n > 0 && Append(std::string_view(notice, static_cast<size_t>(n))))
            dropped_ = 0;
    }
    if (!Append(lines))
        ++dropped_;
    Drain();
}

void BlockingOutput::Write(std::string_view lines) {
    while (!lines.empty()) {
        const ssize_t n = ::write(fd_, lines.data(), lines.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the reader is gone, or the disk is full: the run goes on
        lines.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace kelvora::linux_platform
