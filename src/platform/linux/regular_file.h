#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace kelvora::linux_platform {

// No board file or registry file a person writes comes near this size; anything
// larger is not one (a device, a log, a file grown by accident).
inline constexpr size_t kMaxInputFileBytes = size_t{1} << 20;

// What reading a file that has to be a regular file of bounded size gave.
enum class FileRead { kRead, kMissing, kNotRegular, kTooLarge, kFailed, kLink };

// Whether a path that is a symbolic link is followed (kRefuse: the read gives kLink).
enum class FileLinks { kFollow, kRefuse };

// Reads the whole of `path` into `text` when it is a regular file of at most
// `maxBytes` bytes. The file is opened without blocking, so a FIFO or a device
// planted under the name is refused instead of waited on; a file that grows past the
// limit while it is read is refused too. `text` is empty unless kRead. `info`, when
// given, receives what fstat() said of the file opened (zeroed when none was).
FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text,
                         struct stat* info = nullptr, FileLinks links = FileLinks::kFollow);

// The reason, in words, for a result other than kRead ("is not a regular file" ...).
std::string DescribeFileRead(FileRead result, size_t maxBytes);

}  // namespace kelvora::linux_platform
