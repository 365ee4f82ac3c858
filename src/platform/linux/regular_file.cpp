#include "platform/linux/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kelvora::linux_platform {

namespace {

// Reads what the descriptor holds, at most `maxBytes` + 1 bytes in all, so that a file
// longer than the limit shows itself without being read to its end. `expected` is the
// size fstat() gave: a file of that size takes one read, into room for one byte more,
// and the read that would only find the end is not made; a file that has grown since
// fills that byte and is read on.
bool ReadAtMost(int fd, size_t maxBytes, size_t expected, std::string& text) {
    text.resize(std::min(expected, maxBytes) + 1);
    size_t got = 0;
    while (true) {
        if (got == text.size()) {
            if (text.size() > maxBytes)
                break;
            text.resize(std::min(2 * text.size(), maxBytes + 1));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
        if (got == expected)
            break;
    }
    text.resize(got);
    return true;
}

FileRead ReadOpened(int fd, size_t maxBytes, std::string& text, struct stat& st) {
    if (::fstat(fd, &st) != 0)
        return FileRead::kFailed;
    if (!S_ISREG(st.st_mode))
        return FileRead::kNotRegular;
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return FileRead::kTooLarge;
    if (!ReadAtMost(fd, maxBytes, static_cast<size_t>(st.st_size), text))
        return FileRead::kFailed;
    return text.size() > maxBytes ? FileRead::kTooLarge : FileRead::kRead;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text,
                         struct stat* info, FileLinks links) {
    text.clear();
    struct stat st {};
    if (info != nullptr)
        *info = st;
    const int noFollow = links == FileLinks::kRefuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    if (fd < 0 && errno == ELOOP && noFollow != 0)
        return FileRead::kLink;
    if (fd < 0)
        return errno == ENOENT ? FileRead::kMissing : FileRead::kFailed;
    const FileRead result = ReadOpened(fd, maxBytes, text, st);
    if (info != nullptr)
        *info = st;
    ::close(fd);
    if (result != FileRead::kRead)
        text.clear();
    return result;
}

std::string DescribeFileRead(FileRead result, size_t maxBytes) {
    switch (result) {
        case FileRead::kRead:
            return "was read";
        case FileRead::kMissing:
            return "does not exist";
        case FileRead::kNotRegular:
            return "is not a regular file";
        case FileRead::kTooLarge:
            return maxBytes % (size_t{1} << 20) == 0
                       ? "is larger than " + std::to_string(maxBytes >> 20) + " MiB"
                       : "is larger than " + std::to_string(maxBytes) + " bytes";
        case FileRead::kLink:
            return "is a symbolic link";
        case FileRead::kFailed:
            break;
    }
    return "cannot be read";
}

}  // namespace kelvora::linux_platform
