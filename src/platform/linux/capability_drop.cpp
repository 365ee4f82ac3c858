/*
 * Gets port access first and only then gives up the capabilities, in one attempt per wrapper. The
 * bounding set goes first, as dropping from it takes CAP_SETPCAP, which clearing the effective set
 * removes. A failed drop is reported on stderr but does not fail the port request.
 */
#include "platform/linux/capability_drop.h"

#include <sys/capability.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

// Drops the whole bounding set; nothing to do without CAP_SETPCAP (a user's process,
// which cannot gain capabilities back from it through root's programs anyway).
bool DropBoundingSet(std::string& why) {
    for (cap_value_t cap = 0; cap < static_cast<cap_value_t>(cap_max_bits()); ++cap) {
        if (cap_drop_bound(cap) == 0)
            continue;
        // Without CAP_SETPCAP the first drop already fails and counts as success; EPERM at a later
        // capability is an error.
        if (errno == EPERM && cap == 0)
            return true;
        if (errno == EINVAL)
            continue;  // not known to this kernel
        why = std::string("the bounding set cannot be dropped (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool DropAllCapabilities(std::string& why) {
    if (!DropBoundingSet(why))
        return false;
    if (cap_reset_ambient() != 0 && errno != EINVAL) {
        why = std::string("the ambient set cannot be cleared (") + std::strerror(errno) + ")";
        return false;
    }
    // A fresh cap_init set has every flag clear, so applying it empties all three sets.
    cap_t none = cap_init();
    const bool cleared = none != nullptr && cap_set_proc(none) == 0;
    // Saved here because cap_free may change errno.
    const int error = errno;
    if (none != nullptr)
        cap_free(none);
    if (!cleared)
        why = std::string("the capabilities cannot be cleared (") + std::strerror(error) + ")";
    return cleared;
}

bool CapabilityDroppingPrivilege::ObtainPortAccess(std::string& why) {
    if (!ports_.ObtainPortAccess(why))
        return false;
    EnsureDropped();
    return true;
}

void CapabilityDroppingPrivilege::EnsureDropped() {
    if (dropped_)
        return;
    // Set before the attempt, so a failure is not retried.
    dropped_ = true;
    std::string why;
    if (!DropAllCapabilities(why))
        std::fprintf(stderr, "kelvora: the service keeps its capabilities: %s\n", why.c_str());
}

}  // namespace kelvora::linux_platform
