#pragma once
#include <functional>
#include <string>

namespace kelvora::linux_platform {

// Looks up an environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// Where the real machine's registry file lives: $KELVORA_REGISTRY when set and not
// empty; for root /var/lib/kelvora/registry.reg; for anyone else
// $XDG_CONFIG_HOME/kelvora/registry.reg, where an unset or relative XDG_CONFIG_HOME
// stands for ~/.config. `home` is the home directory to use when HOME is unset.
// Empty when no place can be named.
std::string RegistryPathFrom(const EnvLookup& env, bool root, const std::string& home);

// Where a simulated board keeps its settings, so that trying a board never changes
// the real machine's: $KELVORA_REGISTRY when set and not empty, else a file of its
// own beside the real machine's, "boards/<board>.reg" (`board` is the built-in
// board's name, or the board file's name without ".json").
std::string BoardRegistryPathFrom(const EnvLookup& env, bool root, const std::string& home,
                                  const std::string& board);

// Where the kernel's sensors (--hwmon) keep their settings, apart from the machine's
// chip settings: $KELVORA_REGISTRY when set and not empty, else "hwmon.reg" beside
// the real machine's file.
std::string HwmonRegistryPathFrom(const EnvLookup& env, bool root, const std::string& home);

// Where a client of the readings service (--connect) keeps its settings, the desktop
// user's own: $KELVORA_REGISTRY when set and not empty, else "connect.reg" beside the
// real machine's file.
std::string ConnectRegistryPathFrom(const EnvLookup& env, bool root, const std::string& home);

// The same for this process: its environment, its effective user, its passwd entry.
std::string DefaultRegistryPath();
std::string DefaultBoardRegistryPath(const std::string& board);
std::string DefaultHwmonRegistryPath();
std::string DefaultConnectRegistryPath();

}  // namespace kelvora::linux_platform
