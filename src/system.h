#pragma once
#include <memory>

#include "cpu/cpu_info.h"
#include "hw/hw_state.h"
#include "logs/log_state.h"
#include "monitor/alarm_state.h"
#include "monitor/chip_channel_source.h"
#include "monitor/readings.h"
#include "platform/channel_source.h"
#include "platform/platform.h"
#include "sensors/chip_state.h"
#include "settings/settings.h"
#include "smbus/smbus_host.h"

namespace kelvora {

class MonitorHost;

// The single program state: every record of every subsystem, and the seams it
// reaches the outside world through. A test builds a fresh System per case.
struct System {
    explicit System(const Platform& p)
        : platform(p), source(std::make_unique<ChipChannelSource>(*this)) {}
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
    // Where the channels' readings come from: the board's monitor chip unless a
    // run or a test chose another.
    std::unique_ptr<ChannelSource> source;
};

}  // namespace kelvora
