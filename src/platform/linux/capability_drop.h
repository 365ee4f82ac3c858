#pragma once
#include <string>

#include "platform/io_privilege.h"

namespace kelvora::linux_platform {

// Gives up every capability of the process for good: the bounding set (while
// CAP_SETPCAP still allows it), so that no program it starts, root's included, gains
// one back; the ambient set; then the permitted, effective and inheritable sets. The
// port access iopl gave stays: it is the thread's I/O privilege level, which asking
// for it again at the same level leaves as it is. False, with the reason in `why`,
// when the sets could not be cleared. Capabilities are each thread's own: this drops
// the calling thread's, and a thread started before keeps its own.
[[nodiscard]] bool DropAllCapabilities(std::string& why);

// The service's port privilege: `ports` obtains port access, and the capabilities go
// right after (said in one line on stderr when they cannot), before the service reads
// a file or a port. A platform that obtains no port access (the 9x family) drops them
// at EnsureDropped, which the service calls before its loop.
class CapabilityDroppingPrivilege : public IoPrivilege {
  public:
    explicit CapabilityDroppingPrivilege(IoPrivilege& ports) : ports_(ports) {}
    int PlatformId() override { return ports_.PlatformId(); }
    int MajorVersion() override { return ports_.MajorVersion(); }
    bool ObtainPortAccess(std::string& why) override;
    void EnsureDropped();

  private:
    IoPrivilege& ports_;
    bool dropped_ = false;
};

}  // namespace kelvora::linux_platform
