#pragma once
#include <string>
#include <utility>

#include "platform/io_privilege.h"

namespace kelvora::linux_platform {

// Port access on Linux: raising the I/O privilege level to 3 with iopl() opens every
// port 0..0xFFFF to the process (ioperm() reaches only 0..0x3FF, and the SMBus host
// sits higher). Linux is treated as the NT family: access has to be obtained first,
// and the kernel's major version stands for the NT major version.
class IoplPrivilege : public IoPrivilege {
  public:
    explicit IoplPrivilege(std::string lockdownFile = "/sys/kernel/security/lockdown")
        : lockdownFile_(std::move(lockdownFile)) {}
    int PlatformId() override { return kPlatformNt; }
    int MajorVersion() override;
    bool ObtainPortAccess(std::string& why) override;

  private:
    std::string lockdownFile_;
};

// The major number of a kernel release such as "6.1.0-18-amd64"; 0 when it has none.
int KernelMajorVersion(const std::string& release);

// The active mode of the kernel lockdown from the content of its securityfs file
// ("none [integrity] confidentiality" gives "integrity"); empty when unknown.
std::string ActiveLockdownMode(const std::string& lockdownFileContent);

// Why iopl() failed with `error`, in plain words, for the user.
std::string DescribePortAccessFailure(int error, const std::string& lockdownMode);

}  // namespace kelvora::linux_platform
