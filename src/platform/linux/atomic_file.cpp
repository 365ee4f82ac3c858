#include "platform/linux/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvora::linux_platform {

namespace {

bool WriteAll(int fd, std::string_view text, const FileCalls& calls) {
    while (!text.empty()) {
        const ssize_t n = calls.write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SyncDirectory(const std::string& dir, const FileCalls& calls) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = calls.fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The new file gets the old file's permission bits, or 0644 less the umask.
void CopyMode(const std::string& path, int fd) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
}

}  // namespace

std::string ParentDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

FileCalls::FileCalls() : write(::write), fsync(::fsync), rename(::rename) {}

bool ReplaceFileAtomically(const std::string& path, std::string_view text, const FileCalls& calls) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    CopyMode(path, fd);
    bool ok = WriteAll(fd, text, calls) && calls.fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || calls.rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is in place; flushing the directory makes the rename itself durable.
    return SyncDirectory(ParentDirectory(path), calls);
}

bool CreateParentDirectories(const std::string& path, mode_t mode) {
    const std::string dir = ParentDirectory(path);
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (dir == "/" || dir == "." || !CreateParentDirectories(dir, mode))
        return false;
    return ::mkdir(dir.c_str(), mode) == 0 || errno == EEXIST;
}

bool ReadWholeFile(const std::string& path, std::string& text, bool& missing) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0)
        return false;
    char buf[8192];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace kelvora::linux_platform
