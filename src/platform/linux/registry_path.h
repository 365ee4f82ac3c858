#pragma once
#include <functional>
#include <string>

namespace kelvora::linux_platform {

// Looks up an environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// Where the registry file lives: $KELVORA_REGISTRY when set and not empty; for root
// /var/lib/kelvora/registry.reg; for anyone else $XDG_CONFIG_HOME/kelvora/registry.reg,
// where an unset or relative XDG_CONFIG_HOME stands for ~/.config. `home` is the home
// directory to use when HOME is unset. Empty when no place can be named.
std::string RegistryPathFrom(const EnvLookup& env, bool root, const std::string& home);

// The same for this process: its environment, its effective user, its passwd entry.
std::string DefaultRegistryPath();

}  // namespace kelvora::linux_platform
