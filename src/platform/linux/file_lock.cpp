/*
 * Takes and drops an exclusive flock through one descriptor, which is stored in fd_ only once the
 * lock is obtained, so a non-negative fd_ means the lock is held.
 */
#include "platform/linux/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/owned_file.h"

namespace kelvora::linux_platform {

bool FileLock::Acquire(const std::string& lockPath, std::string& why) {
    // A lock still held is given up first, even if taking the new one then fails.
    Release();
    const int fd = OpenOwnedFile(lockPath, O_RDWR | O_CREAT, 0600, why);
    if (fd < 0) {
        why = "the lock file " + lockPath + " " + why;
        return false;
    }
    int rc;
    // A signal can interrupt the wait, which then starts again.
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        why = "the lock file " + lockPath + " cannot be locked (" + std::strerror(errno) + ")";
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FileLock::Release() {
    if (fd_ < 0)
        return;
    ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

}  // namespace kelvora::linux_platform
