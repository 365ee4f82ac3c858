#pragma once
#include <string>

namespace kelvora::linux_platform {

// Where a run as root keeps the real machine's bus locks: "kelvora/locks" below `run`
// (/run), each level created when missing and used only when it is a directory (no
// link) that belongs to root and no one else can write, so that no other user can
// plant, hold or replace a lock file there (they are created 0600, see
// FlockMutexFactory). Empty, with the reason in `why`, when there is no such place (a
// level another user planted).
std::string RootLockDirectory(std::string& why, const std::string& run = "/run");

}  // namespace kelvora::linux_platform
