#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/named_mutex.h"

namespace kelvora::linux_platform {

// How long a Wait tries before it gives up: well below the 5-second monitor cycle.
inline constexpr int kLockWaitMs = 1000;

// The mode a lock file is created with: one that every cooperating program of any user
// can open and lock, or one only its owner can (root's, in a directory only root can
// write: no other user can then hold it and keep root's monitor from reading).
inline constexpr unsigned kSharedLockFileMode = 0644;
inline constexpr unsigned kOwnLockFileMode = 0600;

// Named mutexes shared between processes: the name is a lock file in one directory,
// and holding the mutex is holding an exclusive flock() on it, as cooperating
// programs do. Creating one opens (or creates) the file without taking the lock.
// The file is opened without following a link and without waiting on a FIFO, and
// must be a regular file (created with the factory's mode: by default anyone may open
// it, so that all monitoring programs share it; it is only ever locked, never
// written); a name that is something else is
// refused and said once. Wait tries for `waitMs` and then gives up, saying once which
// lock another program holds; the kernel drops the lock when the holder's
// descriptor closes, also when it dies.
class FlockMutexFactory : public NamedMutexFactory {
  public:
    // Receives each one-line message.
    using Report = std::function<void(const std::string& message)>;

    // An empty `directory` has no lock files: every Create answers none, and the
    // buses are used without locks (for a simulated board without a place of its own,
    // whose buses no other program reaches).
    explicit FlockMutexFactory(std::string directory, int waitMs = kLockWaitMs,
                               unsigned fileMode = kSharedLockFileMode);
    std::unique_ptr<NamedMutex> Create(const std::string& name) override;

    // The lock file that stands for `name`.
    std::string LockFilePath(const std::string& name) const;
    // Where the messages go; stderr ("kelvora: ...") unless replaced.
    void SetReport(Report report) { report_ = std::move(report); }

  private:
    std::string directory_;
    int waitMs_;
    unsigned fileMode_;
    Report report_;
};

// Whether lock files can be made in `dir`: it can be written and searched.
bool WritableDirectory(const std::string& dir);

// Where the lock files shared with cooperating programs on this machine go: the
// `override` ($KELVORA_LOCK_DIR) when set, else /run/lock, else `runtimeDir`
// ($XDG_RUNTIME_DIR), else /tmp, the first that is `usable` (WritableDirectory).
std::string ChooseLockDirectory(const char* override, const char* runtimeDir,
                                bool (*usable)(const std::string& dir));

}  // namespace kelvora::linux_platform
