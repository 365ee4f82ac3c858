/*
 * Lets one instance run by holding a non-blocking flock on a file whose path is chosen at the
 * first Acquire. Only a failed flock makes Acquire return false. With no usable directory or file
 * it returns true while fd_ stays -1, so true does not prove that the token is held.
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

namespace kelvora::linux_platform {

namespace {

// Whether `dir` is a directory (not a link) of `euid` that no one else can write;
// created with mode 0700 first when `create` and it is missing.
bool PrivateDirectory(const std::string& dir, unsigned euid, bool create, std::string& why) {
    // Zeroed so that a failed lstat leaves a mode that is no directory and is refused below.
    struct stat st {};
    // EEXIST means another process created the name in between; the second lstat puts it through
    // the same checks.
    if (::lstat(dir.c_str(), &st) != 0 && create && errno == ENOENT &&
        (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST)) {
        ::lstat(dir.c_str(), &st);
    }
    if (!S_ISDIR(st.st_mode))
        why = dir + " is not a directory";
    else if (st.st_uid != euid)
        why = dir + " belongs to another user";
    else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        why = dir + " is writable by others than its owner";
    else
        return true;
    return false;
}

}  // namespace

std::string InstanceLockDirectory(const char* runtimeDir, unsigned euid, std::string& why,
                                  const std::string& run, const std::string& tmp) {
    // A refusal here leaves its reason in `why` even if the fallback succeeds, so `why` counts
    // only when the result is empty.
    if (runtimeDir != nullptr && runtimeDir[0] == '/' &&
        PrivateDirectory(runtimeDir, euid, false, why)) {
        return runtimeDir;
    }
    const std::string own = euid == 0 ? run + "/kelvora" : tmp + "/kelvora-" + std::to_string(euid);
    return PrivateDirectory(own, euid, true, why) ? own : "";
}

LockFileInstance::~LockFileInstance() {
    if (fd_ >= 0)
        close(fd_);
}

bool LockFileInstance::Acquire() {
    // Opening the file again would make a separate flock owner that conflicts with the lock
    // already held here.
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
