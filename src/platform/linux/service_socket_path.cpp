#include "platform/linux/service_socket_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

constexpr char kMachineSocket[] = "/run/kelvora/readings.sock";
constexpr char kSocketName[] = "/readings.sock";
constexpr mode_t kDirectoryMode = 0755;
constexpr mode_t kSearchable = S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;

const char* ProcessEnv(const char* name) {
    return std::getenv(name);
}

std::string Why(const std::string& dir, const char* what) {
    return dir + " " + what;
}

// Why the directory described by `st` may not hold a service's socket; empty when it may.
std::string DirectoryFault(const std::string& dir, const struct stat& st, unsigned euid) {
    if (S_ISLNK(st.st_mode))
        return Why(dir, "is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return Why(dir, "is not a directory");
    if (st.st_uid != euid && st.st_uid != 0)
        return Why(dir, "belongs to another user");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Why(dir, "is writable by others than its owner");
    return {};
}

// Lets every user search the directory (of the user's own) the socket lies in; through
// the directory opened without following a link, so that only that one changes.
bool OpenToClients(const std::string& dir, const struct stat& seen, std::string& why) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == seen.st_dev &&
              st.st_ino == seen.st_ino && ::fchmod(fd, (st.st_mode & 07777) | kSearchable) == 0;
    if (!ok)
        why = Why(dir, "cannot be opened to the service's clients") + " (" + std::strerror(errno) +
              ")";
    if (fd >= 0)
        ::close(fd);
    return ok;
}

}  // namespace

std::string ServiceSocketPathFrom(const EnvLookup& env, unsigned euid, const std::string& tmp) {
    if (euid == 0)
        return kMachineSocket;
    const char* runtime = env("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/kelvora" + kSocketName;
    return tmp + "/kelvora-" + std::to_string(euid) + kSocketName;
}

std::string ClientSocketPathFrom(const EnvLookup& env, unsigned euid, const std::string& tmp) {
    const std::string own = ServiceSocketPathFrom(env, euid, tmp);
    struct stat st {};
    if (::lstat(own.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == euid)
        return own;
    return kMachineSocket;
}

std::string DefaultServiceSocketPath() {
    return ServiceSocketPathFrom(ProcessEnv, ::geteuid());
}

std::string DefaultClientSocketPath() {
    return ClientSocketPathFrom(ProcessEnv, ::geteuid());
}

bool PrepareServiceDirectory(const std::string& dir, unsigned euid, std::string& why) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        if (errno != ENOENT || (::mkdir(dir.c_str(), kDirectoryMode) != 0 && errno != EEXIST) ||
            ::lstat(dir.c_str(), &st) != 0) {
            why = Why(dir, "cannot be created") + " (" + std::strerror(errno) + ")";
            return false;
        }
    }
    why = DirectoryFault(dir, st, euid);
    if (!why.empty())
        return false;
    if (st.st_uid == euid && (st.st_mode & kSearchable) != kSearchable)
        return OpenToClients(dir, st, why);
    return true;
}

}  // namespace kelvora::linux_platform
