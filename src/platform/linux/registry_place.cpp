/*
 * Follows a registry path through its symbolic links one at a time, so that each link's owner is
 * checked before its target is looked at. The file at the end of a chain must also pass
 * TrustFault. A path that is no link is returned with its lstat result but without any ownership
 * check, which is left to the caller.
 */
#include "platform/linux/registry_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/linux/atomic_file.h"

namespace kelvora::linux_platform {

namespace {

// Links followed at most, as the kernel follows them.
constexpr int kMostLinks = 40;

bool OwnedByUserOrRoot(const struct stat& st, unsigned euid) {
    return st.st_uid == euid || st.st_uid == 0;
}

std::string ReadLink(const std::string& link) {
    std::vector<char> target(4096);
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    // readlink cuts a long target silently, so a full buffer may hold only part of it and counts
    // as unreadable.
    if (n <= 0 || static_cast<size_t>(n) >= target.size())
        return {};
    const std::string text(target.data(), static_cast<size_t>(n));
    if (text.front() == '/')
        return text;
    return ParentDirectory(link) + "/" + text;
}

RegistryPlace Examined(const std::string& path, bool exists, const struct stat& st) {
    RegistryPlace place{path, ""};
    place.examined = true;
    place.exists = exists;
    if (exists)
        place.status = st;
    return place;
}

RegistryPlace Refused(const std::string& why) {
    return {"", "it is a symbolic link " + why};
}

}  // namespace

std::string TrustFault(const std::string& path, unsigned euid) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return path + " cannot be examined";
    if (!OwnedByUserOrRoot(st, euid))
        return path + " belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return path + " is writable by others than its owner";
    return {};
}

RegistryPlace ResolveRegistryPlace(const std::string& path, unsigned euid) {
    std::string at = path;
    // The <= lets the object behind the 40th link still be examined; a 41st link ends in the loop
    // refusal.
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        const bool exists = ::lstat(at.c_str(), &st) == 0;
        if (!exists || !S_ISLNK(st.st_mode)) {
            // A missing file is no refusal here, unlike a link to nothing below, so a first write
            // can still create it.
            if (at == path)  // no link: the file itself, or none yet
                return Examined(path, exists, st);
            if (!exists)
                return Refused("to " + at + ", which does not exist");
            if (!S_ISREG(st.st_mode))
                return Refused("to " + at + ", which is no regular file");
            if (const std::string fault = TrustFault(at, euid); !fault.empty())
                return Refused("and " + fault);
            // `examined` stays false, so the caller has to ask for this file's status itself.
            return {at, ""};
        }
        if (!OwnedByUserOrRoot(st, euid))
            return Refused("and the link " + at + " belongs to another user");
        at = ReadLink(at);
        if (at.empty())
            return Refused("that cannot be read");
    }
    return Refused("in a loop of links");
}

}  // namespace kelvora::linux_platform
