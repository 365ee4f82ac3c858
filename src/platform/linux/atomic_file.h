#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace kelvora::linux_platform {

// The system calls a file replacement makes. Tests swap them to make a step fail or to
// stop the process in the middle of one.
struct FileCalls {
    std::function<ssize_t(int, const void*, size_t)> write;
    std::function<int(int)> fsync;
    std::function<int(const char*, const char*)> rename;
    FileCalls();
};

// Replaces the file at `path` with `text`: the text goes to a new temporary file in the
// same directory, which is flushed to disk and renamed over the old file, and then the
// directory itself is flushed. A crash at any moment leaves the old file or the new one,
// never a mixture or an empty file.
//
// The temporary file gets a name no one can foresee ("<file>.tmp-XXXXXX"), is created
// exclusively (a link or a file planted under that name is never opened) and is
// readable only by its owner until, just before the rename, it takes its final
// permission bits: those of the old file when that is the user's own, else 0644 less
// the umask. Temporary files a killed writer left are removed first, when they are
// this user's own regular files. The caller holds the lock that serialises writers
// of `path`. False, with the reason in `why`, when any step failed; the old file is
// then untouched and the temporary file removed.
bool ReplaceFileAtomically(const std::string& path, std::string_view text, const FileCalls& calls,
                           std::string& why);

// Creates the missing directories above `path` with `mode`. False, with the reason in
// `why`, when one cannot be created or an existing one is not a directory.
[[nodiscard]] bool CreateParentDirectories(const std::string& path, mode_t mode, std::string& why);

// The directory holding `path` ("." for a bare file name).
std::string ParentDirectory(const std::string& path);

}  // namespace kelvora::linux_platform
