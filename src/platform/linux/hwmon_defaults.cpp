#include "platform/linux/hwmon_defaults.h"

namespace kelvora::linux_platform {

HwmonMapping DefaultHwmonMapping(const std::vector<HwmonDevice>& devices) {
    HwmonMapping mapping;
    int fans = 0;
    for (const HwmonDevice& device : devices) {
        for (const HwmonInput& input : device.inputs) {
            if (input.kind == ChannelKind::Fan && fans < kFanChannelCount)
                mapping.fan[fans++] = device.name + "/" + input.name;
        }
    }
    return mapping;
}

}  // namespace kelvora::linux_platform
