#pragma once
#include <string>

#include "platform/linux/registry_path.h"

namespace kelvora::linux_platform {

// Where a service of this user publishes its readings by default: for root
// /run/kelvora/readings.sock; for anyone else readings.sock in "kelvora" under
// $XDG_RUNTIME_DIR (when set and absolute), else in `tmp`/kelvora-UID.
std::string ServiceSocketPathFrom(const EnvLookup& env, unsigned euid,
                                  const std::string& tmp = "/tmp");

// Where a client looks for the service by default: the machine's service
// (/run/kelvora/readings.sock), unless the user's own default place holds a socket of
// the user's own (a service the user runs on a simulated board), which is then used.
std::string ClientSocketPathFrom(const EnvLookup& env, unsigned euid,
                                 const std::string& tmp = "/tmp");

// The same for this process.
std::string DefaultServiceSocketPath();
std::string DefaultClientSocketPath();

// Makes `dir` the directory of a service's socket, for the user `euid`: created with
// mode 0755 when missing (its parent must exist), and used only when it is a
// directory, not a link, that belongs to `euid` or root and that no one else can
// write. Clients of every user must reach the socket: a directory of the user's own
// that others cannot search is opened to them (0755, writable by its owner alone).
// False, with the reason in `why`, otherwise.
bool PrepareServiceDirectory(const std::string& dir, unsigned euid, std::string& why);

}  // namespace kelvora::linux_platform
