#include "platform/linux/invoking_user.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace kelvora::linux_platform {

namespace {

// A user or group id written as sudo writes it; none for anything else.
std::optional<unsigned> IdOf(const char* text) {
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    unsigned long value = 0;
    for (const char c : std::string_view(text)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > 0xFFFFFFFEul)  // (uid_t)-1 means "no change" to chown
            return std::nullopt;
    }
    return static_cast<unsigned>(value);
}

}  // namespace

std::optional<FileOwner> InvokingUserFrom(const EnvLookup& env, unsigned euid) {
    if (euid != 0)
        return std::nullopt;
    const std::optional<unsigned> uid = IdOf(env("SUDO_UID"));
    const std::optional<unsigned> gid = IdOf(env("SUDO_GID"));
    if (!uid || !gid || *uid == 0)
        return std::nullopt;
    return FileOwner{static_cast<uid_t>(*uid), static_cast<gid_t>(*gid)};
}

std::optional<FileOwner> InvokingUser() {
    return InvokingUserFrom([](const char* name) { return std::getenv(name); }, ::geteuid());
}

}  // namespace kelvora::linux_platform
