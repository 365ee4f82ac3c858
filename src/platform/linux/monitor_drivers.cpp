#include "platform/linux/monitor_drivers.h"

#include <iterator>

namespace kelvora::linux_platform {

namespace {

// The drivers of the chips the program itself reaches through ISA ports, and of
// their successors that answer at the same places (the 0x290 family, the Super-I/O
// chips' monitor blocks, the VIA and SiS bridges' windows).
constexpr MonitorDriver kDrivers[] = {
    {"lm78", 8},       {"w83781d", 8},    {"it87", 8},       {"w83627hf", 8},   {"w83627ehf", 8},
    {"nct6775", 8},    {"nct6683", 8},    {"f71805f", 8},    {"f71882fg", 8},   {"via686a", 0x80},
    {"vt8231", 0x80},  {"sis5595", 8},    {"pc87360", 0x10}, {"pc87427", 0x10}, {"smsc47m1", 0x80},
    {"smsc47b397", 8}, {"dme1737", 0x80},
};

}  // namespace

const MonitorDriver* FindMonitorDriver(std::string_view name) {
    for (const MonitorDriver& d : kDrivers) {
        if (d.name == name)
            return &d;
    }
    return nullptr;
}

MonitorDriverRows MonitorDrivers() {
    return {std::begin(kDrivers), std::end(kDrivers)};
}

}  // namespace kelvora::linux_platform
