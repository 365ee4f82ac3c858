#include "platform/linux/flock_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SleepMs(int64_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Tries for the lock until `waitMs` have passed, a little more often at first:
// a cooperating program holds it only for one bus transaction or read cycle.
bool LockWithin(int fd, int waitMs) {
    const int64_t until = NowMs() + waitMs;
    int64_t pause = 1;
    while (true) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const int64_t left = until - NowMs();
        if (left <= 0)
            return false;
        SleepMs(std::min(pause, left));
        pause = std::min<int64_t>(pause * 2, 20);
    }
}

// One handle of the mutex. Like a mutex owned by a thread, it may be waited for again
// by its holder; the lock is dropped when every Wait has been matched by a Release.
class FlockMutex : public NamedMutex {
  public:
    FlockMutex(int fd, int waitMs, std::string name, std::string path,
               FlockMutexFactory::Report report)
        : fd_(fd),
          waitMs_(waitMs),
          name_(std::move(name)),
          path_(std::move(path)),
          report_(std::move(report)) {}
    ~FlockMutex() override { close(fd_); }
    FlockMutex(const FlockMutex&) = delete;
    FlockMutex& operator=(const FlockMutex&) = delete;

    bool Wait() override {
        if (held_ == 0 && !LockWithin(fd_, waitMs_)) {
            SayHeld();
            return false;
        }
        ++held_;
        return true;
    }

    void Release() override {
        if (held_ == 0)
            return;  // not the holder
        if (--held_ == 0)
            flock(fd_, LOCK_UN);
    }

  private:
    void SayHeld() {
        if (said_)
            return;
        said_ = true;
        report_("another program holds the lock \"" + name_ + "\" (" + path_ + ") for more than " +
                std::to_string(waitMs_) +
                " ms: what it guards is not read while it does; the readings taken before stand "
                "for two cycles, and the channels then show as not read");
    }

    int fd_;
    int waitMs_;
    std::string name_, path_;
    FlockMutexFactory::Report report_;
    int held_ = 0;
    bool said_ = false;
};

constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Opens the lock file, creating it when missing. A file another user created is
// opened as it is: in a sticky shared directory O_CREAT on someone else's file may be
// refused, and a read-only descriptor is enough for flock(). -1 with errno when it
// cannot be opened; ELOOP for a link.
int OpenLockFile(const std::string& path, mode_t mode) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = open(path.c_str(), kOpenFlags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        // Another process created it in between: open that one.
    }
    return -1;
}

void ToStderr(const std::string& message) {
    std::fprintf(stderr, "kelvora: %s\n", message.c_str());
}

}  // namespace

FlockMutexFactory::FlockMutexFactory(std::string directory, int waitMs, unsigned fileMode)
    : directory_(std::move(directory)), waitMs_(waitMs), fileMode_(fileMode), report_(ToStderr) {}

std::string FlockMutexFactory::LockFilePath(const std::string& name) const {
    std::string file = name;
    for (char& c : file) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    return directory_ + "/" + file + ".lock";
}

std::unique_ptr<NamedMutex> FlockMutexFactory::Create(const std::string& name) {
    if (directory_.empty())
        return nullptr;
    const std::string path = LockFilePath(name);
    const int fd = OpenLockFile(path, static_cast<mode_t>(fileMode_));
    if (fd < 0) {
        if (errno == ELOOP)
            report_("not using the lock file " + path +
                    ": it is a symbolic link; the bus is used without it");
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        report_("not using the lock file " + path +
                ": it is not a regular file; the bus is used without it");
        close(fd);
        return nullptr;
    }
    return std::make_unique<FlockMutex>(fd, waitMs_, name, path, report_);
}

bool WritableDirectory(const std::string& dir) {
    return access(dir.c_str(), W_OK | X_OK) == 0;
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

}  // namespace kelvora::linux_platform
