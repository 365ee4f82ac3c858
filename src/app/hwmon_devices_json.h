#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/channel_source.h"
#include "platform/linux/hwmon_channel_source.h"

namespace kelvora {

// A channel as the registry's mapping values and `--hwmon-map` number it: "volt0" to
// "volt8", "temp0" to "temp3", "fan0" to "fan2".
std::string ChannelMapName(ChannelKind kind, int channel);

// The kernel's sensor devices the channels are read from, for `--info --json` under the
// key "detected": each device by its libsensors name with every voltage, temperature
// and fan input it has (its name, label and kind) and the channels the input feeds
// (none, one, or several where the mapping names it more than once).
nlohmann::ordered_json HwmonDevicesJson(const std::vector<linux_platform::HwmonDevice>& devices,
                                        const ChannelSource& source);

}  // namespace kelvora
