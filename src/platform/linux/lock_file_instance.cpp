/*
 * Holds a program to one running instance with flock() on a file in a per-user directory.
 * Acquire() picks the directory, opens the file and tries the lock without waiting. A failed
 * flock() gives false, while trouble with the directory or file is reported on stderr and gives
 * true, without a lock. The descriptor carries the lock until the destructor closes it.
 */
#include "platform/linux/lock_file_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/owned_file.h"
#include "platform/linux/private_directory.h"

namespace kelvora::linux_platform {

std::string InstanceLockDirectory(const char* runtimeDir, unsigned euid, std::string& why,
                                  const std::string& run, const std::string& tmp) {
    if (runtimeDir != nullptr && runtimeDir[0] == '/' &&
        PrivateDirectory(runtimeDir, euid, false, why)) {
        return runtimeDir;
    }
    // The user id in the name keeps users apart under the shared directory: 1000 gives
    // "/kelvora-1000" below tmp.
    const std::string own = euid == 0 ? run + "/kelvora" : tmp + "/kelvora-" + std::to_string(euid);
    return PrivateDirectory(own, euid, true, why) ? own : "";
}

LockFileInstance::~LockFileInstance() {
    if (fd_ >= 0)
        close(fd_);
}

bool LockFileInstance::Acquire() {
    // A second open of the file would conflict with the lock this object already holds, so a
    // repeated call stops here.
    if (fd_ >= 0)
        return true;
    std::string why;
    if (path_.empty()) {
        const std::string dir =
            InstanceLockDirectory(std::getenv("XDG_RUNTIME_DIR"), geteuid(), why);
        if (dir.empty()) {
            std::fprintf(stderr, "kelvora: no single-instance lock (%s); running without one\n",
                         why.c_str());
            return true;  // no place for the token: do not keep the monitor from running
        }
        path_ = dir + "/kelvora.lock";
    }
    const int fd = OpenOwnedFile(path_, O_RDWR | O_CREAT, 0600, why);
    if (fd < 0) {
        std::fprintf(stderr, "kelvora: not using the single-instance lock %s: it %s\n",
                     path_.c_str(), why.c_str());
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace kelvora::linux_platform
