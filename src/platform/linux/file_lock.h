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

    // Creates the lock file when needed and waits for the lock. False when the lock file
    // cannot be opened.
    bool Acquire(const std::string& lockPath);
    void Release();
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace kelvora::linux_platform
