#include "platform/linux/flock_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kelvora::linux_platform {

namespace {

// One handle of the mutex. Like a mutex owned by a thread, it may be waited for again
// by its holder; the lock is dropped when every Wait has been matched by a Release.
class FlockMutex : public NamedMutex {
  public:
    explicit FlockMutex(int fd) : fd_(fd) {}
    ~FlockMutex() override { close(fd_); }
    FlockMutex(const FlockMutex&) = delete;
    FlockMutex& operator=(const FlockMutex&) = delete;

    void Wait() override {
        if (held_ == 0) {
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
        ++held_;
    }

    void Release() override {
        if (held_ == 0)
            return;  // not the holder
        if (--held_ == 0)
            flock(fd_, LOCK_UN);
    }

  private:
    int fd_;
    int held_ = 0;
};

// Opens the lock file, creating it when missing. A file another user created is
// opened as it is: in a sticky shared directory O_CREAT on someone else's file may be
// refused, and a read-only descriptor is enough for flock().
int OpenLockFile(const std::string& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        // Another process created it in between: open that one.
    }
    return -1;
}

bool UsableDirectory(const std::string& dir) {
    return access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string FlockMutexFactory::LockFilePath(const std::string& name) const {
    std::string file = name;
    for (char& c : file) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    return directory_ + "/" + file + ".lock";
}

std::unique_ptr<NamedMutex> FlockMutexFactory::Create(const std::string& name) {
    const int fd = OpenLockFile(LockFilePath(name));
    if (fd < 0)
        return nullptr;
    return std::make_unique<FlockMutex>(fd);
}

std::string ChooseLockDirectory(const char* override, const char* runtimeDir,
                                bool (*usable)(const std::string& dir)) {
    if (override != nullptr && *override != 0)
        return override;
    if (usable("/run/lock"))
        return "/run/lock";
    if (runtimeDir != nullptr && *runtimeDir != 0 && usable(runtimeDir))
        return runtimeDir;
    return "/tmp";
}

std::string DefaultLockDirectory() {
    return ChooseLockDirectory(std::getenv("KELVORA_LOCK_DIR"), std::getenv("XDG_RUNTIME_DIR"),
                               UsableDirectory);
}

}  // namespace kelvora::linux_platform
