/*
 * Writes files into a directory that is checked once and then held open. Open creates the
 * directory if needed, opens it without following a link at its last component, and accepts it
 * only if DirectoryFault finds nothing against its owner and mode. Write then opens each file
 * relative to that descriptor, so it needs an Open that succeeded. Both return false with a full
 * sentence in `why`.
 */
#include "platform/linux/owned_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/atomic_file.h"
#include "platform/linux/owned_file.h"

namespace kelvora::linux_platform {

namespace {

// Directories made for the files: readable by all, as the files are.
constexpr mode_t kDirectoryMode = 0755;
constexpr mode_t kFileMode = 0644;

// "out/" and "out" name the same directory; only the second can be opened without
// following a link.
std::string WithoutTrailingSlashes(std::string dir) {
    // The size test keeps "/" itself from becoming an empty path.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string OpenFault(const std::string& dir, int error) {
    struct stat st {};
    // O_DIRECTORY meets a link as "not a directory" before O_NOFOLLOW does.
    if (error == ELOOP ||
        (error == ENOTDIR && ::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
        return "is a symbolic link";
    if (error == ENOTDIR)
        return "is not a directory";
    return std::string("cannot be opened (") + std::strerror(error) + ")";
}

// Root's directories pass as well as the user's own. The mode must have neither write bit for
// group or others: 0755 passes, 0775 is refused.
std::string DirectoryFault(const struct stat& st) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "is writable by others than its owner";
    return {};
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

OwnedDirectory::~OwnedDirectory() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool OwnedDirectory::Open(const std::string& dir, std::string& why) {
    path_ = WithoutTrailingSlashes(dir);
    std::string made;
    // The added "/." makes the directory itself a parent of the path, so it is created along with
    // those above it.
    if (!CreateParentDirectories(path_ + "/.", kDirectoryMode, made)) {
        why = "cannot make the directory " + path_ + ": " + made;
        return false;
    }
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::string fault;
    struct stat st {};
    if (fd_ < 0)
        fault = OpenFault(path_, errno);
    else
        fault = ::fstat(fd_, &st) == 0 ? DirectoryFault(st) : "cannot be examined";
    if (fault.empty())
        return true;
    why = "not writing into the directory " + path_ + ": it " + fault;
    if (fd_ >= 0)
        ::close(fd_);
    // Reset so that the destructor does not close the same number again.
    fd_ = -1;
    return false;
}

bool OwnedDirectory::Write(const std::string& name, std::string_view bytes, std::string& why) {
    const std::string path = path_ + "/" + name;
    std::string fault;
    // Existing contents are cut off at the open, so a write that fails later leaves a partial
    // file, not the old one.
    const int fd = OpenOwnedFileAt(fd_, name, O_WRONLY | O_CREAT | O_TRUNC, kFileMode, fault);
    if (fd < 0) {
        why = "not writing " + path + ": it " + fault;
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    // The close below may change errno, so the write's error is kept for the message.
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        why = "cannot write " + path + " (" + std::strerror(written ? errno : error) + ")";
        return false;
    }
    return true;
}

}  // namespace kelvora::linux_platform
