#pragma once
#include <cstddef>
#include <string_view>

#include "platform/channel_source.h"

namespace kelvora::linux_platform {

// A label as the service reports it (UTF-8), cut at a character boundary to fit.
inline constexpr size_t kServiceLabelBytes = 48;

// One channel of a service's reading.
struct ServiceChannel {
    bool present = false;
    double value = 0.0;  // volts, degrees Celsius (the service's offsets applied) or rpm
    bool hasNominal = false;
    double nominal = 0.0;  // a voltage's nominal value, as the service's settings have it
    char label[kServiceLabelBytes] = {};
    size_t labelSize = 0;
};

// What a client takes from the service's snapshot (the document `--once --json`
// prints): the chip's name and, for each of the sixteen channels, whether it is read
// (a voltage not "absent", a temperature whose "source" is not 0, a fan "present"), its
// value ("value", "celsius", "rpm"; null: not there), label and nominal value.
struct ServiceSnapshot {
    char chip[kServiceLabelBytes] = {};
    size_t chipSize = 0;
    ServiceChannel volt[kVoltChannelCount];
    ServiceChannel temp[kTempChannelCount];
    ServiceChannel fan[kFanChannelCount];
};

// Reads the snapshot from `text` without allocating. False when the text is no such
// document: not JSON, or a channel list missing, of the wrong length, with a channel
// number out of place or a channel without its value. Members it does not know are
// passed over.
[[nodiscard]] bool ParseServiceSnapshot(std::string_view text, ServiceSnapshot& out);

}  // namespace kelvora::linux_platform
