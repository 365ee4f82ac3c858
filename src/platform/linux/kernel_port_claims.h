#pragma once
#include <optional>
#include <string>

#include "platform/linux/ioports_table.h"
#include "platform/port_claims.h"

namespace kelvora::linux_platform {

// The kernel's claims on this machine: /proc/ioports for the ranges the drivers
// requested, sysfs for the driver bound to a PCI function, the monitor drivers'
// platform devices and the hwmon class. `root` is prefixed to /proc and /sys (empty:
// the machine's own; a directory: a fake tree of a test).
//
// /proc/ioports is read once, when the object is made: a process that gives up its
// capabilities after start-up made it has still read the addresses, and one that never
// had CAP_SYS_ADMIN (file capabilities: CAP_SYS_RAWIO alone) reads only the names, every
// range as 0000-0000. Then the names and sysfs decide, and a range is never taken for
// free merely because no address could be read.
class KernelPortClaims : public PortClaims {
  public:
    explicit KernelPortClaims(std::string root);
    PortClaim Holder(PortSpan span, const PciPlace* place) override;

  private:
    std::optional<PortClaim> BoundDriver(const PciPlace& place) const;
    std::optional<PortClaim> PlatformDeviceOver(PortSpan span) const;
    std::optional<PortClaim> ListedMonitorDriver() const;
    bool HwmonDevicesPublished() const;

    std::string root_;
    std::optional<IoportsTable> ioports_;  // none: the file could not be read
};

}  // namespace kelvora::linux_platform
