#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

namespace kelvora::linux_platform {

// The user a root run creates its files for: the one who started it through sudo.
struct FileOwner {
    uid_t uid = 0;
    gid_t gid = 0;
};

// Opens a file this program writes (a lock file, a log) so that no name another user
// planted can turn the write elsewhere: a symbolic link is not followed, a FIFO or a
// device is not waited on, and what was opened must be a regular file of the running
// user (or root) with no other name. `flags` are the access and creation flags
// (O_RDWR, O_CREAT, O_EXCL, O_APPEND ...; O_TRUNC is applied only after the checks,
// so a refused file is never emptied). Returns the descriptor (close-on-exec,
// blocking), or -1 with the reason in `why` ("is a symbolic link" ...).
[[nodiscard]] int OpenOwnedFile(const std::string& path, int flags, mode_t mode, std::string& why);

// The same for `path` looked up in the open directory `dir` (openat(): a relative
// path names a file of that directory, whatever its name has become since).
[[nodiscard]] int OpenOwnedFileAt(int dir, const std::string& path, int flags, mode_t mode,
                                  std::string& why);

// The same, with the files of `owner` taken as the program's own too, and a file it
// creates given to `owner` (a root run started through sudo writes its logs as the
// user's, so that the user's own runs go on using them).
[[nodiscard]] int OpenOwnedFile(const std::string& path, int flags, mode_t mode, std::string& why,
                                const std::optional<FileOwner>& owner);

}  // namespace kelvora::linux_platform
