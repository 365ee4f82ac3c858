/*
 * Requests go out over a blocking socket and their responses collect in a buffer belonging to the
 * connection, from which each complete response is cut so that the next can follow. The end of a
 * response is found from its Content-Length or, when chunked, from the closing zero-size chunk.
 * Failures are not thrown: a refused connection, a short send, a close or a timeout before the end
 * all yield status 0. The one-shot and polling helpers open a new connection for each try, so a
 * server that is not listening yet just costs another try.
 */
#pragma once
// A small HTTP/1.1 client over loopback TCP, and the free ports the servers of the
// metrics tests listen on.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace kelvora::test {

// A port on 127.0.0.1 that nothing listens on now (the kernel's choice).
inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left zero, which makes bind pick a free one; getsockname then tells which. If
    // either call fails, 0 is returned.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

struct HttpResponse {
    int status = 0;  // 0: no answer
    std::string headers;
    std::string body;
};

// One connection to 127.0.0.1:`port`, on which requests are sent one after another.
class HttpConnection {
  public:
    explicit HttpConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~HttpConnection() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would share the descriptor, and both destructors would close it.
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }

    // Sends a request and reads its response (by its Content-Length); an answer that
    // does not come within `seconds` is none.
    HttpResponse Request(const std::string& method, const std::string& target, int seconds = 10) {
        HttpResponse r;
        if (fd_ < 0)
            return r;
        const std::string request =
            method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; SIGPIPE would
        // otherwise end the test program.
        if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size()))
            return r;
        size_t headerEnd = std::string::npos;
        size_t length = 0;
        bool chunked = false;
        for (int waited = 0; waited < seconds * 10;) {
            if (headerEnd != std::string::npos && !chunked &&
                buffer_.size() >= headerEnd + 4 + length)
                break;
            // The search starts at the blank line's own CRLFs, so an empty chunked body, where "0"
            // follows the headers directly, is matched too.
            if (chunked && buffer_.find("\r\n0\r\n\r\n", headerEnd) != std::string::npos)
                break;
            pollfd p{fd_, POLLIN, 0};
            // Only slices of 100 ms without data count: 10 seconds are 100 silent slices, and time
            // spent receiving is not charged.
            if (::poll(&p, 1, 100) == 0) {
                ++waited;
                continue;
            }
            char buf[16384];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                return r;
            buffer_.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = buffer_.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    const std::string headers = buffer_.substr(0, headerEnd);
                    length = ContentLength(headers);
                    chunked = headers.find("Transfer-Encoding: chunked") != std::string::npos;
                }
            }
        }
        if (chunked)
            return Dechunked(headerEnd);
        if (headerEnd == std::string::npos || buffer_.size() < headerEnd + 4 + length)
            return r;
        // One CRLF is kept, so that the last header line ends like the others.
        r.headers = buffer_.substr(0, headerEnd + 2);
        r.body = buffer_.substr(headerEnd + 4, length);
        buffer_.erase(0, headerEnd + 4 + length);
        // In "HTTP/1.1 200 OK" the first space is at 8, so atoi reads from 9 and stops after 200.
        r.status = std::atoi(r.headers.c_str() + r.headers.find(' ') + 1);
        return r;
    }

  private:
    // A response sent in chunks (a Go server's): the chunks joined.
    HttpResponse Dechunked(size_t headerEnd) {
        HttpResponse r;
        const size_t end = buffer_.find("\r\n0\r\n\r\n", headerEnd);
        if (end == std::string::npos)
            return r;
        r.headers = buffer_.substr(0, headerEnd + 2);
        size_t at = headerEnd + 4;
        while (at < end + 2) {
            const size_t size = std::strtoul(buffer_.c_str() + at, nullptr, 16);
            const size_t data = buffer_.find("\r\n", at) + 2;
            if (size == 0)
                break;
            r.body += buffer_.substr(data, size);
            // Steps over the data and its CRLF. For "5\r\nhello\r\n0\r\n\r\n" the data begins 3
            // past the size line and the next size 10 past it, which equals end + 2 and ends the
            // loop.
            at = data + size + 2;
        }
        // The terminator is 7 characters long; what follows it stays for the next response.
        buffer_.erase(0, end + 7);
        r.status = std::atoi(r.headers.c_str() + r.headers.find(' ') + 1);
        return r;
    }

    static size_t ContentLength(const std::string& headers) {
        for (const char* name : {"Content-Length: ", "content-length: "}) {
            const size_t at = headers.find(name);
            if (at != std::string::npos)
                return std::strtoul(headers.c_str() + at + std::string(name).size(), nullptr, 10);
        }
        // Without the header the body is taken as empty and the response ends at the blank line.
        return 0;
    }

    int fd_ = -1;
    std::string buffer_;
};

inline HttpResponse HttpGet(int port, const std::string& target, int seconds = 10) {
    HttpConnection c(port);
    return c.Request("GET", target, seconds);
}

// Asks until the answer is 200 and `accept` takes its body, at most `seconds`; the
// last answer.
template <typename Accept>
HttpResponse HttpGetUntil(int port, const std::string& target, int seconds, Accept accept) {
    HttpResponse r;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The deadline is tested only between tries, so the last one may finish after it.
    while (std::chrono::steady_clock::now() < end) {
        r = HttpGet(port, target, 5);
        if (r.status == 200 && accept(r.body))
            return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return r;
}

}  // namespace kelvora::test
