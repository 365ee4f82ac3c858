#pragma once
#include <string>

namespace kelvora::linux_platform {

// Why the program at `path` may not be run for user `euid`, or empty when it may. The
// path must be absolute (a relative one would run whatever the current directory
// holds), and whoever could change what it names could make this program run
// anything: so the file, every directory in which a name of the path is looked up
// (symbolic links followed, each in the directory it lies in) must belong to root or
// to `euid` and be writable by no one else.
std::string UntrustedProgramReason(const std::string& path, unsigned euid);

}  // namespace kelvora::linux_platform
