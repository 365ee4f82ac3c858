#pragma once
#include <string>

namespace kelvora::linux_platform {

// The folder a simulated board's lock files get, named after the board: the name
// itself, a "/" in it as "_", with a "_" before a name that begins with a dot (so
// that "." and ".." name a folder of their own, and no board's folder is hidden).
std::string BoardLockFolderName(const std::string& board);

// Where a simulated board's named mutexes are lock files: "kelvora-boards/<board>"
// in the user's private runtime directory (InstanceLockDirectory's place), each level
// created with mode 0700 when missing and used only when it is the user's own
// directory that no one else can write. A simulated board's buses are the program's
// own, so no other program shares these names, and a lock on the real machine's
// names (ChooseLockDirectory) never stalls a simulated run. Empty, with the reason
// in `why`, when there is no such place.
std::string BoardLockDirectory(const char* runtimeDir, unsigned euid, const std::string& board,
                               std::string& why, const std::string& run = "/run",
                               const std::string& tmp = "/tmp");

}  // namespace kelvora::linux_platform
