#pragma once
#include <string>

namespace kelvora::linux_platform {

// An exclusive flock on a lock file, held from Acquire until Release or destruction.
// The kernel drops the lock when the holding process dies.
class FileLock {
  public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { Release(); }

    // Creates the lock file when needed and waits for the lock. The file must be this
    // user's own (see OpenOwnedFile): a link or a file someone else planted under the
    // name is refused. False with the reason in `why` when it cannot be used.
    [[nodiscard]] bool Acquire(const std::string& lockPath, std::string& why);
    void Release();
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace kelvora::linux_platform
