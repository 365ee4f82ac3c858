#pragma once
#include <cstdint>
#include <string_view>

namespace kelvora::linux_platform {

// A kernel driver of a hardware-monitor chip or south-bridge monitor reached through
// ISA ports. Each registers a platform device named "DRIVER.ADDRESS" (the address in
// decimal: it87.656 for 0x290) holding `extent` ports from there, and publishes the
// chip's sensors as a hwmon device.
struct MonitorDriver {
    std::string_view name;
    uint16_t extent;
};

// The row of a driver's name; null for a driver not in the table.
const MonitorDriver* FindMonitorDriver(std::string_view name);

// Every row, for a walk over the names.
struct MonitorDriverRows {
    const MonitorDriver* begin;
    const MonitorDriver* end;
};
MonitorDriverRows MonitorDrivers();

}  // namespace kelvora::linux_platform
