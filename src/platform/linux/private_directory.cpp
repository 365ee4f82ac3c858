/*
 * Judges a directory by what lstat() reports of the path itself, so a link to a good directory is
 * refused as no directory.
 */
#include "platform/linux/private_directory.h"

#include <sys/stat.h>

#include <cerrno>

namespace kelvora::linux_platform {

bool PrivateDirectory(const std::string& dir, unsigned euid, bool create, std::string& why) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 && create && errno == ENOENT &&
        (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST)) {
        ::lstat(dir.c_str(), &st);
    }
    // A path that could not be examined leaves st zeroed: its mode 0 is no directory's, so it is
    // refused here.
    if (!S_ISDIR(st.st_mode))
        why = dir + " is not a directory";
    else if (st.st_uid != euid)
        why = dir + " belongs to another user";
    else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        why = dir + " is writable by others than its owner";
    else
        return true;
    return false;
}

}  // namespace kelvora::linux_platform
