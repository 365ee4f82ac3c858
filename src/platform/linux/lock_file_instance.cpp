#include "platform/linux/lock_file_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace kelvora::linux_platform {

std::string LockFileInstance::DefaultPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/kelvora.lock";
    return "/tmp/kelvora-" + std::to_string(geteuid()) + ".lock";
}

LockFileInstance::~LockFileInstance() {
    if (fd_ >= 0)
        close(fd_);
}

bool LockFileInstance::Acquire() {
    if (fd_ >= 0)
        return true;
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;  // no place for the token: do not keep the monitor from running
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace kelvora::linux_platform
