#pragma once
#include <vector>

#include "app/options.h"
#include "platform/linux/hwmon_channel_source.h"

namespace kelvora {

class RegistryStore;

// Which input feeds each channel, kept in the registry as the REG_SZ values
// "HwmonVolt0".."HwmonVolt8", "HwmonTemp0".."HwmonTemp3", "HwmonFan0".."HwmonFan2",
// each "CHIP/INPUT" with CHIP the libsensors name, so that a renumbering of the hwmonN
// directories after a reboot moves nothing. A channel with no value yet takes its
// default from the devices found, and the default is stored; a channel the command
// line maps (--hwmon-map) takes that input, stored too. A value of another type is
// left as it is and the channel is unmapped. With no registry, the defaults and the
// command line alone.
[[nodiscard]] linux_platform::HwmonMapping LoadHwmonMapping(
    RegistryStore* registry, const std::vector<linux_platform::HwmonDevice>& devices,
    const std::vector<Options::HwmonMap>& given);

}  // namespace kelvora
