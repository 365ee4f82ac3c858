#include "platform/linux/log_stream_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

// Larger than any entry, record or header a log writes between two flushes (an
// event entry of every channel is well under 1 KiB), so that each goes out whole.
constexpr size_t kPieceBytes = 16384;

struct LogFile {
    int fd = -1;
    std::string name;
    std::function<void(const std::string&)> report;
    bool losing = false;  // the last piece was lost
    char buffer[kPieceBytes];
};

// Writes all of `data`; the error that stopped it, or 0.
int WriteWhole(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

ssize_t WritePiece(void* cookie, const char* data, size_t size) {
    LogFile& log = *static_cast<LogFile*>(cookie);
    // The log is opened for appending: a piece starts at the file's end.
    const off_t start = ::lseek(log.fd, 0, SEEK_END);
    const int error = WriteWhole(log.fd, data, size);
    if (error == 0) {
        if (log.losing)
            log.report("the log " + log.name + " is written again");
        log.losing = false;
        return static_cast<ssize_t>(size);
    }
    // Whatever part of the piece reached the file is cut off again; should that fail
    // too, the loss is told all the same.
    const bool cutOff = start >= 0 && ::ftruncate(log.fd, start) == 0;
    static_cast<void>(cutOff);
    if (!log.losing)
        log.report("lines of the log " + log.name + " are lost: " + std::strerror(error) +
                   " (later lines are written once the file takes them)");
    log.losing = true;
    // The piece is dropped, said and taken back. Nothing written: the stream's error
    // flag tells the writer, and its buffer starts afresh for the next piece.
    return 0;
}

ssize_t ReadPiece(void* cookie, char* data, size_t size) {
    return ::read(static_cast<LogFile*>(cookie)->fd, data, size);
}

int Seek(void* cookie, off64_t* position, int whence) {
    const off_t at = ::lseek(static_cast<LogFile*>(cookie)->fd, *position, whence);
    if (at < 0)
        return -1;
    *position = at;
    return 0;
}

int Close(void* cookie) {
    LogFile* log = static_cast<LogFile*>(cookie);
    const int result = ::close(log->fd);
    delete log;
    return result;
}

}  // namespace

std::FILE* OpenLogStream(int fd, const std::string& name, bool created,
                         std::function<void(const std::string&)> report) {
    auto* log = new LogFile;
    log->fd = fd;
    log->name = name;
    log->report = std::move(report);
    const cookie_io_functions_t calls = {ReadPiece, WritePiece, Seek, Close};
    std::FILE* f = ::fopencookie(log, created ? "w+" : "a+", calls);
    if (f == nullptr) {
        ::close(fd);
        delete log;
        return nullptr;
    }
    ::setvbuf(f, log->buffer, _IOFBF, sizeof log->buffer);
    return f;
}

}  // namespace kelvora::linux_platform
