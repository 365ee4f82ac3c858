#include "platform/linux/spawn_launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/linux/atomic_file.h"
#include "platform/linux/child_signals.h"
#include "platform/linux/log_copy.h"
#include "platform/linux/log_viewer.h"
#include "platform/linux/registry_place.h"
#include "platform/linux/trusted_path.h"

extern char** environ;

namespace kelvora::linux_platform {

namespace {

// Returns an empty string when the path passes; `what` opens the message otherwise. stat follows
// links, so the target is what gets judged.
std::string CheckOne(const std::string& path, const char* what, unsigned euid) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return std::string(what) + " " + path + " cannot be examined";
    if (st.st_uid != 0 && st.st_uid != euid) {
        return std::string(what) + " " + path + " belongs to another user";
    }
    // Mode 0664 fails on its group write bit, while 0644 passes.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::string(what) + " " + path + " is writable by others than its owner";
    }
    return {};
}

// The child starts with no signal blocked and the default handling of the signals
// this program blocks or ignores for itself. Returns 0, or the error that kept the
// program from starting.
int Spawn(const char* program, char* const argv[], bool searchPath) {
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    SetChildSignals(attr);
    pid_t pid = 0;
    const int error = searchPath ? posix_spawnp(&pid, program, nullptr, &attr, argv, environ)
                                 : posix_spawn(&pid, program, nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return error;
}

void OpenWithDesktop(const std::string& file) {
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(file.c_str()), nullptr};
    static_cast<void>(Spawn("xdg-open", argv, true));
}

}  // namespace

std::string RegistryFileUnsafeReason(const std::string& registryPath, unsigned euid) {
    if (registryPath.empty())
        return "the settings do not come from a registry file";
    // A link is judged as the registry file itself judges it, then the file it ends at.
    const RegistryPlace place = ResolveRegistryPlace(registryPath, euid);
    if (!place.refusal.empty())
        return "the registry file " + registryPath + ": " + place.refusal;
    // ResolveRegistryPlace does not judge a plain file's owner or mode, so that is done here. A
    // file that does not exist yields a reason too.
    std::string why = CheckOne(place.file, "the registry file", euid);
    // Whoever can write to the directory can put another file under the same name, so the file's
    // own mode is not enough.
    if (why.empty())
        why = CheckOne(ParentDirectory(place.file), "its directory", euid);
    return why;
}

std::string ProgramUnsafeReason(const std::string& program, const std::string& registryPath,
                                unsigned euid) {
    // The program is judged first, so its reason is the one reported when both fail.
    std::string why = UntrustedProgramReason(program, euid);
    if (why.empty())
        why = RegistryFileUnsafeReason(registryPath, euid);
    return why;
}

void SpawnLauncher::RunProgram(const std::string& path) {
    if (path.empty())
        return;
    const std::string why = ProgramUnsafeReason(path, registryPath_, geteuid());
    if (!why.empty()) {
        if (!refusalShown_) {
            std::fprintf(stderr, "kelvora: not starting \"%s\": %s\n", path.c_str(), why.c_str());
        }
        refusalShown_ = true;
        return;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0) {
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        static_cast<void>(Spawn(path.c_str(), argv, false));
        return;
    }
    OpenWithDesktop(path);
}

std::string SpawnLauncher::ViewFile(const std::string& file, std::FILE* open) {
    std::string why;
    const std::string copy = PrivateLogCopy(open, file, why);
    if (copy.empty())
        return why;
    const std::string viewer = LogViewer();
    char* const argv[] = {const_cast<char*>(viewer.c_str()), const_cast<char*>(copy.c_str()),
                          nullptr};
    const int error = Spawn(viewer.c_str(), argv, true);
    return error == 0 ? std::string() : ViewerFailure(viewer, error);
}

}  // namespace kelvora::linux_platform
