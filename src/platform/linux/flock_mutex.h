#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/named_mutex.h"

namespace kelvora::linux_platform {

// Named mutexes shared between processes: the name is a lock file in one directory,
// and holding the mutex is holding an exclusive flock() on it. Creating one opens
// (or creates) the file without taking the lock; Wait blocks without time-out; the
// kernel drops the lock when the holder's descriptor closes, also when it dies.
class FlockMutexFactory : public NamedMutexFactory {
  public:
    explicit FlockMutexFactory(std::string directory) : directory_(std::move(directory)) {}
    std::unique_ptr<NamedMutex> Create(const std::string& name) override;

    // The lock file that stands for `name`.
    std::string LockFilePath(const std::string& name) const;

  private:
    std::string directory_;
};

// Where lock files go: $KELVORA_LOCK_DIR when set, else /run/lock, else
// $XDG_RUNTIME_DIR, else /tmp (the first that can be written to).
std::string DefaultLockDirectory();

// The choice behind DefaultLockDirectory, with the environment and the test for a
// usable directory passed in.
std::string ChooseLockDirectory(const char* override, const char* runtimeDir,
                                bool (*usable)(const std::string& dir));

}  // namespace kelvora::linux_platform
