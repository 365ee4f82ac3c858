#pragma once
#include <sys/stat.h>

#include <string>

namespace kelvora::linux_platform {

// The file the registry path stands for. A path that is a symbolic link (users keep
// their settings in dotfile repositories) is followed only when every link on the
// way and the file it ends at belong to the running user or root, and the file is a
// regular one that no one else can write: then that file is read and replaced, and
// the link stays a link. Otherwise the place is refused.
struct RegistryPlace {
    std::string file;     // the file to read and replace; empty when refused
    std::string refusal;  // why the path is not used, when refused
    // When the path is no link, the file was examined on the way: whether it exists
    // and, when it does, its status, so that the caller need not ask again.
    bool examined = false;
    bool exists = false;
    struct stat status {};
};

// `euid` is the user the check is made for.
RegistryPlace ResolveRegistryPlace(const std::string& path, unsigned euid);

// Why a file (or directory) may be trusted as this user's own, from stat(): empty when
// it is owned by `euid` or root and writable by no one but its owner.
std::string TrustFault(const std::string& path, unsigned euid);

}  // namespace kelvora::linux_platform
