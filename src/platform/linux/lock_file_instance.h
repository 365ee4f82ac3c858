#pragma once
#include <string>
#include <utility>

#include "platform/single_instance.h"

namespace kelvora::linux_platform {

// The directory for the single-instance lock: one only the user `euid` can write, so
// that no one else can take the token first. $XDG_RUNTIME_DIR (`runtimeDir`) when it
// is such a directory; else, for root, `run`/kelvora, and for anyone else
// `tmp`/kelvora-UID, created with mode 0700 when missing and used only when it is the
// user's own directory that no one else can write. Empty, with the reason in `why`,
// when there is no such place.
std::string InstanceLockDirectory(const char* runtimeDir, unsigned euid, std::string& why,
                                  const std::string& run = "/run", const std::string& tmp = "/tmp");

// The single-instance token: an exclusive flock on "kelvora.lock" in a directory of
// InstanceLockDirectory, held by the open descriptor until the process ends. The
// lock file must be the user's own regular file; one that is not (or no place for
// one) is said once on stderr, and the monitor then runs without the token.
class LockFileInstance : public SingleInstance {
  public:
    // An empty path: the default place, found when the token is first asked for.
    explicit LockFileInstance(std::string path = "") : path_(std::move(path)) {}
    ~LockFileInstance() override;
    bool Acquire() override;

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace kelvora::linux_platform
