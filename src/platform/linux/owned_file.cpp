#include "platform/linux/owned_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

// What makes an opened file unfit to be written as the program's own.
std::string FaultOf(const struct stat& st, const std::optional<FileOwner>& owner = {}) {
    if (S_ISLNK(st.st_mode))
        return "is a symbolic link";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    if (st.st_uid != ::geteuid() && st.st_uid != 0 && !(owner && st.st_uid == owner->uid))
        return "belongs to another user";
    if (st.st_nlink != 1)
        return "has other names (hard links)";
    return {};
}

std::string OpenFault(int error) {
    if (error == ELOOP)
        return "is a symbolic link";
    // A FIFO without a reader, a socket, a directory: never a file to write.
    if (error == ENXIO || error == EISDIR)
        return "is not a regular file";
    return std::string("cannot be opened (") + std::strerror(error) + ")";
}

int OpenOwnedFileAs(int dir, const std::string& path, int flags, mode_t mode, std::string& why,
                    const std::optional<FileOwner>& owner) {
    const bool created = (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
    const bool truncate = (flags & O_TRUNC) != 0;
    flags &= ~O_TRUNC;
    const int fd =
        ::openat(dir, path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        why = OpenFault(errno);
        return -1;
    }
    struct stat st {};
    why = ::fstat(fd, &st) == 0 ? FaultOf(st, owner) : "cannot be examined";
    if (why.empty() && truncate && ::ftruncate(fd, 0) != 0)
        why = std::string("cannot be emptied (") + std::strerror(errno) + ")";
    if (!why.empty()) {
        ::close(fd);
        return -1;
    }
    // A file made here for the user who started the run is theirs; should that fail it
    // stays root's, as it would be without sudo.
    if (owner && (created || truncate))
        static_cast<void>(::fchown(fd, owner->uid, owner->gid));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int OpenOwnedFile(const std::string& path, int flags, mode_t mode, std::string& why) {
    return OpenOwnedFileAt(AT_FDCWD, path, flags, mode, why);
}

int OpenOwnedFileAt(int dir, const std::string& path, int flags, mode_t mode, std::string& why) {
    return OpenOwnedFileAs(dir, path, flags, mode, why, std::nullopt);
}

int OpenOwnedFile(const std::string& path, int flags, mode_t mode, std::string& why,
                  const std::optional<FileOwner>& owner) {
    return OpenOwnedFileAs(AT_FDCWD, path, flags, mode, why, owner);
}

}  // namespace kelvora::linux_platform
