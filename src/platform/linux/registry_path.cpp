#include "platform/linux/registry_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kelvora::linux_platform {

namespace {

bool Set(const char* v) {
    return v != nullptr && *v != '\0';
}

std::string PasswdHome() {
    const passwd* pw = ::getpwuid(::geteuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

}  // namespace

std::string RegistryPathFrom(const EnvLookup& env, bool root, const std::string& home) {
    if (const char* explicitPath = env("KELVORA_REGISTRY"); Set(explicitPath))
        return explicitPath;
    if (root)
        return "/var/lib/kelvora/registry.reg";
    const char* config = env("XDG_CONFIG_HOME");
    if (Set(config) && config[0] == '/')
        return std::string(config) + "/kelvora/registry.reg";
    const char* envHome = env("HOME");
    const std::string base = Set(envHome) ? envHome : home;
    if (base.empty())
        return "";
    return base + "/.config/kelvora/registry.reg";
}

std::string DefaultRegistryPath() {
    return RegistryPathFrom([](const char* name) { return std::getenv(name); }, ::geteuid() == 0,
                            PasswdHome());
}

}  // namespace kelvora::linux_platform
