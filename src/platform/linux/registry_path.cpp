/*
 * Builds the path of a settings file from the environment and the user. Each "PathFrom" function
 * first returns KELVORA_REGISTRY as it stands if it is set, and otherwise adds its own file name
 * to what SettingsDirectory gives. The Default functions call these with the process's own
 * environment, effective user and passwd home. Nothing here creates the directories or checks that
 * they exist.
 */
#include "platform/linux/registry_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kelvora::linux_platform {

namespace {

// An empty variable counts as unset, so "KELVORA_REGISTRY=" falls through to the default place.
bool Set(const char* v) {
    return v != nullptr && *v != '\0';
}

// Looks up the effective user, the same one the Default functions test for root. The result is
// copied into a string because getpwuid() returns storage that a later call may overwrite.
std::string PasswdHome() {
    const passwd* pw = ::getpwuid(::geteuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// The directory holding the settings of this user: empty when none can be named.
std::string SettingsDirectory(const EnvLookup& env, bool root, const std::string& home) {
    // Decided before XDG_CONFIG_HOME and HOME are looked at, so a root run that inherits a user's
    // variables still gets the system directory.
    if (root)
        return "/var/lib/kelvora";
    const char* config = env("XDG_CONFIG_HOME");
    if (Set(config) && config[0] == '/')
        return std::string(config) + "/kelvora";
    const char* envHome = env("HOME");
    const std::string base = Set(envHome) ? envHome : home;
    if (base.empty())
        return "";
    return base + "/.config/kelvora";
}

const char* ProcessEnv(const char* name) {
    return std::getenv(name);
}

}  // namespace

std::string RegistryPathFrom(const EnvLookup& env, bool root, const std::string& home) {
    if (const char* explicitPath = env("KELVORA_REGISTRY"); Set(explicitPath))
        return explicitPath;
    const std::string dir = SettingsDirectory(env, root, home);
    // An empty directory has to stay empty: adding the name to it would give "/registry.reg", at
    // the root of the file system.
    return dir.empty() ? "" : dir + "/registry.reg";
}

std::string BoardRegistryPathFrom(const EnvLookup& env, bool root, const std::string& home,
                                  const std::string& board) {
    // With the override set, the board argument plays no part, and the four "PathFrom" functions
    // give the same path.
    if (const char* explicitPath = env("KELVORA_REGISTRY"); Set(explicitPath))
        return explicitPath;
    const std::string dir = SettingsDirectory(env, root, home);
    return dir.empty() ? "" : dir + "/boards/" + board + ".reg";
}

std::string HwmonRegistryPathFrom(const EnvLookup& env, bool root, const std::string& home) {
    if (const char* explicitPath = env("KELVORA_REGISTRY"); Set(explicitPath))
        return explicitPath;
    const std::string dir = SettingsDirectory(env, root, home);
    return dir.empty() ? "" : dir + "/hwmon.reg";
}

std::string ConnectRegistryPathFrom(const EnvLookup& env, bool root, const std::string& home) {
    if (const char* explicitPath = env("KELVORA_REGISTRY"); Set(explicitPath))
        return explicitPath;
    const std::string dir = SettingsDirectory(env, root, home);
    return dir.empty() ? "" : dir + "/connect.reg";
}

std::string DefaultRegistryPath() {
    return RegistryPathFrom(ProcessEnv, ::geteuid() == 0, PasswdHome());
}

std::string DefaultBoardRegistryPath(const std::string& board) {
    return BoardRegistryPathFrom(ProcessEnv, ::geteuid() == 0, PasswdHome(), board);
}

}  // namespace kelvora::linux_platform

namespace kelvora::linux_platform {

std::string DefaultHwmonRegistryPath() {
    return HwmonRegistryPathFrom(ProcessEnv, ::geteuid() == 0, PasswdHome());
}

}  // namespace kelvora::linux_platform

namespace kelvora::linux_platform {

std::string DefaultConnectRegistryPath() {
    return ConnectRegistryPathFrom(ProcessEnv, ::geteuid() == 0, PasswdHome());
}

}  // namespace kelvora::linux_platform
