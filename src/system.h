#pragma once
#include <memory>

#include "cpu/cpu_info.h"
#include "hw/hw_state.h"
#include "logs/log_state.h"
#include "monitor/alarm_state.h"
#include "monitor/chip_channel_source.h"
#include "monitor/reading_age.h"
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
// The System's channel source: its own (the chip's, or one a test hands it), or the
// platform's, which the platform owns and outlives the System.
struct ChannelSourceDeleter {
    bool owned = true;
    ChannelSourceDeleter() = default;
    explicit ChannelSourceDeleter(bool isOwned) : owned(isOwned) {}
    template <class Source>
    ChannelSourceDeleter(std::default_delete<Source>) {}  // NOLINT: owned, as make_unique gives
    void operator()(ChannelSource* source) const {
        if (owned)
            delete source;
    }
};
using ChannelSourcePtr = std::unique_ptr<ChannelSource, ChannelSourceDeleter>;

inline ChannelSourcePtr ChosenChannelSource(System& s, const Platform& p);

struct System {
    explicit System(const Platform& p) : platform(p), source(ChosenChannelSource(*this, p)) {}
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Platform platform;
    bool noSmbus = false;
    // Ports a kernel driver holds are used all the same (and still told once).
    bool forcePorts = false;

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
    ReadingAge readingAge;
    AlarmState alarm;
    Settings settings;
    LogState logs;
    MonitorHost* host = nullptr;  // the message loop and windows; null: none
    // Where the channels' readings come from: the board's monitor chip unless the
    // platform or a test chose another.
    ChannelSourcePtr source;
};

inline ChannelSourcePtr ChosenChannelSource(System& s, const Platform& p) {
    if (p.channels != nullptr)
        return ChannelSourcePtr(p.channels, ChannelSourceDeleter(false));
    return ChannelSourcePtr(new ChipChannelSource(s));
}

}  // namespace kelvora
