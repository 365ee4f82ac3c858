#pragma once
#include <vector>

#include "platform/linux/hwmon_channel_source.h"

namespace kelvora::linux_platform {

// The channels a first start maps, chosen from the devices libsensors lists, as a
// board's defaults are chosen from its chip: the voltages by their labels, the board's
// and the CPU's temperatures from the drivers that measure them, the first three fans.
// A channel with no fitting input stays unmapped (an empty string).
[[nodiscard]] HwmonMapping DefaultHwmonMapping(const std::vector<HwmonDevice>& devices);

}  // namespace kelvora::linux_platform
