#pragma once
#include <string>
#include <utility>

#include "platform/single_instance.h"

namespace kelvora::linux_platform {

// The single-instance token: an exclusive flock on "kelvora.lock" in
// $XDG_RUNTIME_DIR (else /tmp, with the user id in the name), held by the open
// descriptor until the process ends.
class LockFileInstance : public SingleInstance {
  public:
    explicit LockFileInstance(std::string path = DefaultPath()) : path_(std::move(path)) {}
    ~LockFileInstance() override;
    bool Acquire() override;
    static std::string DefaultPath();

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace kelvora::linux_platform
