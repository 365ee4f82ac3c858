#pragma once

#include "cpu/cpu_info.h"
#include "hw/hw_state.h"
#include "logs/log_state.h"
#include "monitor/alarm_state.h"
#include "monitor/readings.h"
#include "platform/platform.h"
#include "sensors/chip_state.h"
#include "settings/settings.h"
#include "smbus/smbus_host.h"

namespace kelvora {

class MonitorHost;

// The single program state: every record of every subsystem, and the seams it
// reaches the outside world through. A test builds a fresh System per case.
struct System {
    explicit System(const Platform& p) : platform(p) {}
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Platform platform;
    bool noSmbus = false;

    HwState hw;
    SmbusHost smbusHost;
    ChipAccess chipAccess;
    ChipIdentity chip;
    ChipProfile profile;
    ChipRaw raw;
    ChipValues values;
    ChipSelections selections;
    AddOnSensors addOns;
    CpuInfo cpu;
    Readings readings;
    AlarmState alarm;
    Settings settings;
    LogState logs;
    MonitorHost* host = nullptr;  // the message loop and windows; null: none
};

}  // namespace kelvora
