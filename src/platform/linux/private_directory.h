#pragma once
#include <string>

namespace kelvora::linux_platform {

// Whether `dir` is a directory (not a link) of the user `euid` that no one else can
// write; created with mode 0700 first when `create` and it is missing. False, with
// the reason in `why`, otherwise.
bool PrivateDirectory(const std::string& dir, unsigned euid, bool create, std::string& why);

}  // namespace kelvora::linux_platform
