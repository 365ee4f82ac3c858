/*
 * Builds the JSON list of sensor devices by walking the devices, then each device's inputs, then
 * the channels of that input's kind. The link from input to channel is found backwards: the
 * channel source is asked what each channel reads, and the answer is compared with the input's
 * full name. Nothing is kept between calls.
 */
#include "app/hwmon_devices_json.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace kelvora {

namespace {

using Json = nlohmann::ordered_json;
using linux_platform::HwmonDevice;
using linux_platform::HwmonInput;

const char* KindName(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Volt:
            return "volt";
        case ChannelKind::Temp:
            return "temp";
        case ChannelKind::Fan:
            break;
    }
    return "fan";
}

// The channels of the input's kind that read "DEVICE/INPUT".
Json ChannelsFed(const ChannelSource& source, const HwmonDevice& device, const HwmonInput& input) {
    // Must have the same form as InputName gives: input "in3" of device "chip" matches a channel
    // that reads "chip/in3".
    const std::string wanted = device.name + "/" + input.name;
    Json channels = Json::array();
    // The loop goes on after a match, as one input may feed several channels; without a match the
    // array stays empty.
    for (int ch = 0; ch < ChannelCountOf(input.kind); ++ch) {
        if (source.Has(input.kind, ch) && source.InputName(input.kind, ch) == wanted)
            channels.push_back(ChannelMapName(input.kind, ch));
    }
    return channels;
}

Json DeviceJson(const ChannelSource& source, const HwmonDevice& device) {
    Json inputs = Json::array();
    for (const HwmonInput& input : device.inputs) {
        Json j = Json::object();
        j["name"] = input.name;
        j["label"] = input.label;
        j["kind"] = KindName(input.kind);
        j["channels"] = ChannelsFed(source, device, input);
        inputs.push_back(std::move(j));
    }
    Json j = Json::object();
    j["name"] = device.name;
    j["inputs"] = std::move(inputs);
    return j;
}

}  // namespace

std::string ChannelMapName(ChannelKind kind, int channel) {
    // KindName serves as the prefix too, so Temp and 2 give "temp2"; changing its words changes
    // these names.
    return KindName(kind) + std::to_string(channel);
}

Json HwmonDevicesJson(const std::vector<HwmonDevice>& devices, const ChannelSource& source) {
    Json list = Json::array();
    for (const HwmonDevice& device : devices)
        list.push_back(DeviceJson(source, device));
    Json j = Json::object();
    j["devices"] = std::move(list);
    return j;
}

}  // namespace kelvora
