/*
 * Copies a log into a private directory, under its own base name, for another program to open.
 * PrivateLogCopy settles the directory first, then the source and the target, and moves the bytes
 * with CopyStream when the caller holds the log's stream, or with CopyFile when there is only a
 * name. Both send their blocks through WriteAll. A failure at any step returns an empty string
 * with the reason in `why`.
 */
#include "platform/linux/log_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/linux/lock_file_instance.h"
#include "platform/linux/owned_file.h"
#include "platform/linux/private_directory.h"

namespace kelvora::linux_platform {

namespace {

std::string Reason(const char* what, int error) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}

// A write may take fewer bytes than offered, so each round goes on from `done`: of 100 bytes with
// 60 taken, the next call offers the last 40.
bool WriteAll(int to, const char* data, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t w = ::write(to, data + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// The whole of what `from` reads, from its start, into the descriptor `to`.
bool CopyStream(std::FILE* from, int to) {
    char buffer[65536];
    std::fflush(from);
    std::rewind(from);
    bool ok = true;
    for (size_t n = 0; ok && (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
        ok = WriteAll(to, buffer, n);
    // fread returns 0 both at the end and on an error; rewind cleared the error flag, so one set
    // now comes from this pass.
    ok = ok && std::ferror(from) == 0;
    std::clearerr(from);
    // Back to the end: the log is written on from there (a switch from reading to
    // writing needs a positioning call in between).
    std::fseek(from, 0, SEEK_END);
    return ok;
}

bool CopyFile(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!WriteAll(to, buffer, static_cast<size_t>(n)))
            return false;
    }
}

}  // namespace

std::string PrivateLogCopy(std::FILE* open, const std::string& name, std::string& why) {
    const unsigned euid = ::geteuid();
    const std::string base = InstanceLockDirectory(std::getenv("XDG_RUNTIME_DIR"), euid, why);
    if (base.empty())
        return {};
    const std::string dir = base + "/kelvora-view";
    if (!PrivateDirectory(dir, euid, true, why))
        return {};
    // Only the part after the last slash is kept: "logs/run.log" is copied as "run.log".
    const size_t slash = name.rfind('/');
    const std::string copy =
        dir + "/" + (slash == std::string::npos ? name : name.substr(slash + 1));
    // The file the program has open, whatever its name now stands for; else the name.
    int from = -1;
    std::string fault;
    if (open == nullptr && (from = OpenOwnedFile(name, O_RDONLY, 0, fault)) < 0) {
        why = "it " + fault;
        return {};
    }
    const int to = OpenOwnedFile(copy, O_WRONLY | O_CREAT | O_TRUNC, 0600, fault);
    const bool copied = to >= 0 && (open != nullptr ? CopyStream(open, to) : CopyFile(from, to));
    // Saved here because closing `from` may overwrite errno.
    const int error = errno;
    if (from >= 0)
        ::close(from);
    if (to < 0) {
        why = "the copy " + copy + " " + fault;
        return {};
    }
    // The close stands first so that it runs even after a failed copy; when only the close fails,
    // errno holds its reason.
    if (::close(to) != 0 || !copied) {
        why = Reason(("the copy " + copy + " cannot be written").c_str(), copied ? errno : error);
        return {};
    }
    return copy;
}

}  // namespace kelvora::linux_platform
