#include "platform/linux/owned_log_opener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/invoking_user.h"
#include "platform/linux/log_stream_file.h"
#include "platform/linux/owned_file.h"

namespace kelvora::linux_platform {

namespace {

void ToStderr(const std::string& message) {
    std::fprintf(stderr, "kelvora: %s\n", message.c_str());
}

// lstat sees a dangling link as an existing name, and a failure other than ENOENT counts as
// existing too, so neither is taken for a new file.
bool Exists(const char* name) {
    struct stat st {};
    return ::lstat(name, &st) == 0 || errno != ENOENT;
}

}  // namespace

OwnedLogOpener::OwnedLogOpener() : report_(ToStderr), owner_(InvokingUser()) {}

void OwnedLogOpener::Refuse(const char* name, const std::string& why) {
    const std::string key = std::string(name) + "\n";
    if (refused_.find(key) != std::string::npos)
        return;
    refused_ += key;
    report_("not writing the log " + std::string(name) + ": it " + why);
}

std::FILE* OwnedLogOpener::Open(const char* name, bool clear, bool& created) {
    created = clear || !Exists(name);
    // A new file is created exclusively, so that nothing planted in between is used.
    // Every log can be read back through its stream (a copy for the viewer).
    const int flags = !created ? O_RDWR | O_APPEND
                      : clear  ? O_RDWR | O_APPEND | O_CREAT | O_TRUNC
                               : O_RDWR | O_APPEND | O_CREAT | O_EXCL;
    std::string why;
    const int fd = OpenOwnedFile(name, flags, 0666, why, owner_);
    if (fd < 0) {
        Refuse(name, why);
        return nullptr;
    }
    return OpenLogStream(fd, name, created, report_);
}

}  // namespace kelvora::linux_platform
