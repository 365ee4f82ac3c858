/*
 * Finds which kernel driver holds a span of ports, going from the firmest evidence to the weakest.
 * A driver bound to the given PCI function answers first, then the addresses in the port list.
 * Where those are hidden or the list could not be read, platform device names are searched for an
 * address, and last the bare driver names. The port list is a snapshot from construction, while
 * sysfs is read anew on each query, so the two can reflect different moments.
 */
#include "platform/linux/kernel_port_claims.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/linux/monitor_drivers.h"

namespace kelvora::linux_platform {

namespace {

// No value means the file could not be opened; a file that opens but is empty gives an empty
// string.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The entries of a directory, without "." and ".."; none when it cannot be read.
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

// The masks keep the fields to two, two and one hex digits, so the result is always 12 characters,
// as in "0000:00:01.3", and fits the buffer.
std::string PciName(const PciPlace& p) {
    char name[16];
    std::snprintf(name, sizeof name, "0000:%02x:%02x.%x", p.bus & 0xFF, p.device & 0x1F,
                  p.function & 7);
    return name;
}

// "it87.656": the driver's name and the decimal address after the last dot.
bool SplitPlatformDevice(const std::string& device, std::string& driver, uint32_t& address) {
    const size_t dot = device.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == device.size() || device.size() > 40)
        return false;
    address = 0;
    for (size_t i = dot + 1; i < device.size(); ++i) {
        // Testing the address before the next digit is added keeps it from overflowing: it can
        // reach at most 65535 * 10 + 9. For "it87.656" the result is 656, which is 0x290.
        if (device[i] < '0' || device[i] > '9' || address > 0xFFFF)
            return false;
        address = address * 10 + static_cast<uint32_t>(device[i] - '0');
    }
    driver = device.substr(0, dot);
    return true;
}

PortClaim Held(std::string driver, bool hwmon) {
    PortClaim c;
    c.state = PortClaim::State::Held;
    c.driver = std::move(driver);
    c.hwmonSensors = hwmon;
    return c;
}

}  // namespace

KernelPortClaims::KernelPortClaims(std::string root) : root_(std::move(root)) {
    if (std::optional<std::string> text = ReadWhole(root_ + "/proc/ioports"))
        ioports_ = ParseIoports(*text);
}

PortClaim KernelPortClaims::Holder(PortSpan span, const PciPlace* place) {
    if (place != nullptr) {
        if (std::optional<PortClaim> bound = BoundDriver(*place))
            return *bound;
    }
    // Once addresses are shown, this branch settles the answer either way; the guesses below are
    // only for a list that is hidden or missing.
    if (ioports_ && ioports_->addressesShown) {
        const IoportsEntry* claim = ClaimOver(*ioports_, span.first, span.last);
        if (claim == nullptr)
            return {};
        // For a PCI function, any published hwmon device counts as sensors; for other ranges the
        // claim's name must be that of a known monitor driver.
        return Held(claim->name, place != nullptr ? HwmonDevicesPublished()
                                                  : FindMonitorDriver(claim->name) != nullptr);
    }
    // No address to go by: a monitor driver's platform device names its own, and a
    // monitor driver listed anywhere may hold an ISA range.
    if (std::optional<PortClaim> device = PlatformDeviceOver(span))
        return *device;
    // This comes after the platform devices, which need only sysfs, and before
    // ListedMonitorDriver(), which dereferences ioports_.
    if (!ioports_) {
        PortClaim unknown;
        unknown.state = PortClaim::State::Unknown;
        unknown.why = root_ + "/proc/ioports cannot be read";
        return unknown;
    }
    if (place == nullptr) {
        if (std::optional<PortClaim> listed = ListedMonitorDriver())
            return *listed;
    }
    return {};
}

// A PCI driver bound to the function owns its decoding, the SMBus host's ports with it.
std::optional<PortClaim> KernelPortClaims::BoundDriver(const PciPlace& place) const {
    const std::string link = root_ + "/sys/bus/pci/devices/" + PciName(place) + "/driver";
    char target[512];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return std::nullopt;
    // readlink() writes no terminating zero, so the string is built from the returned length.
    const std::string path(target, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    // The link's target is a path ending in the driver's name: ".../drivers/piix4_smbus" gives
    // "piix4_smbus".
    return Held(slash == std::string::npos ? path : path.substr(slash + 1),
                HwmonDevicesPublished());
}

std::optional<PortClaim> KernelPortClaims::PlatformDeviceOver(PortSpan span) const {
    for (const std::string& device : Entries(root_ + "/sys/bus/platform/devices")) {
        std::string driver;
        uint32_t first = 0;
        if (!SplitPlatformDevice(device, driver, first))
            continue;
        const MonitorDriver* row = FindMonitorDriver(driver);
        if (row == nullptr)
            continue;
        // The last port is inclusive, hence the -1: a device at 656 with an extent of 8 would end
        // at 663.
        const uint32_t last = first + row->extent - 1;
        if (first <= span.last && span.first <= last)
            return Held(driver, true);
    }
    return std::nullopt;
}

// Needs ioports_ to hold a table. The first match in the order of the driver rows wins, not the
// first in the port list.
std::optional<PortClaim> KernelPortClaims::ListedMonitorDriver() const {
    const MonitorDriverRows rows = MonitorDrivers();
    for (const MonitorDriver* d = rows.begin; d != rows.end; ++d) {
        if (Lists(*ioports_, d->name)) {
            PortClaim c = Held(std::string(d->name), true);
            c.why = "its ports' addresses are hidden from this process";
            return c;
        }
    }
    return std::nullopt;
}

// A directory that cannot be read looks the same as an empty one here, and both give false.
bool KernelPortClaims::HwmonDevicesPublished() const {
    return !Entries(root_ + "/sys/class/hwmon").empty();
}

}  // namespace kelvora::linux_platform
