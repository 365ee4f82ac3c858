#pragma once
#include <optional>

#include "platform/linux/owned_file.h"
#include "platform/linux/registry_path.h"

namespace kelvora::linux_platform {

// The user who started a root run through sudo (SUDO_UID and SUDO_GID, whole decimal
// numbers), for whom the run creates the files it writes in that user's places: none
// for a run that is not root, for root itself, or when the variables are missing or
// are no numbers.
[[nodiscard]] std::optional<FileOwner> InvokingUserFrom(const EnvLookup& env, unsigned euid);

// The same for this process.
[[nodiscard]] std::optional<FileOwner> InvokingUser();

}  // namespace kelvora::linux_platform
