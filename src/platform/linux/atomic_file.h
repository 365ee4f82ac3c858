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

// Replaces the file at `path` with `text`: the text goes to a temporary file in the same
// directory, which is flushed to disk and renamed over the old file, and then the
// directory itself is flushed. A crash at any moment leaves the old file or the new one,
// never a mixture or an empty file. An existing file keeps its permission bits. The
// caller holds the lock that serialises writers of `path`. False when any step failed;
// the old file is then untouched and the temporary file removed.
bool ReplaceFileAtomically(const std::string& path, std::string_view text, const FileCalls& calls);

// Creates the missing directories above `path` with `mode`. False when one cannot be
// created or an existing one is not a directory.
bool CreateParentDirectories(const std::string& path, mode_t mode);

// The directory holding `path` ("." for a bare file name).
std::string ParentDirectory(const std::string& path);

// The whole file; false when it cannot be read. `missing` tells a file that does not exist.
bool ReadWholeFile(const std::string& path, std::string& text, bool& missing);

}  // namespace kelvora::linux_platform
