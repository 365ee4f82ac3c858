#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::linux_platform {

// One line of /proc/ioports: "  0700-0707 : piix4_smbus", two spaces of indent for
// each level a range lies inside the one above it.
struct IoportsEntry {
    int depth = 0;
    uint32_t first = 0;
    uint32_t last = 0;
    std::string name;
};

struct IoportsTable {
    std::vector<IoportsEntry> entries;
    // The kernel shows a reader without CAP_SYS_ADMIN every range as 0000-0000, names
    // and all: then no entry ends above 0 and only the names can be told.
    bool addressesShown = false;
};

// The lines of /proc/ioports; a line of another form is left out.
IoportsTable ParseIoports(std::string_view text);

// Whether a range's name is a mere reservation, not a driver that uses the ports: the
// PCI buses and configuration ports, a PCI function's or an ACPI/PnP device's own
// region (named after the device: "0000:00:01.3", "PNP0800:00"), ACPI register blocks,
// the PnP system board's reservations ("pnp 00:01") and the legacy ranges the kernel
// reserves for the PC's own devices at boot.
bool IsReservation(std::string_view name);

// The first driver's claim (not a reservation) on any port of first..last; null when
// there is none.
const IoportsEntry* ClaimOver(const IoportsTable& table, uint32_t first, uint32_t last);

// Whether a driver's claim of that name is listed at all, wherever it lies.
bool Lists(const IoportsTable& table, std::string_view name);

}  // namespace kelvora::linux_platform
