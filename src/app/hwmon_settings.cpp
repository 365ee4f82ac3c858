/*
 * Settles which input feeds each channel, starting from the defaults for the devices found and
 * replacing them channel by channel. An input from the command line wins over a stored one, and a
 * stored one over the default. ChannelsOf ties a channel's two names to its place in the mapping,
 * so the loop edits the mapping directly.
 */
#include "app/hwmon_settings.h"

#include <cstdint>
#include <string>

#include "platform/linux/hwmon_defaults.h"
#include "platform/registry_ops.h"
#include "platform/registry_store.h"

namespace kelvora {

using linux_platform::HwmonMapping;

namespace {

// A channel's names: on the command line ("temp1") and in the registry ("HwmonTemp1").
struct ChannelNames {
    std::string option;
    std::string value;
    // Points into the HwmonMapping given to ChannelsOf, which must outlive this record.
    std::string* input;
};

std::vector<ChannelNames> ChannelsOf(HwmonMapping& m) {
    std::vector<ChannelNames> channels;
    const auto add = [&](const char* option, const char* value, auto& inputs) {
        for (size_t n = 0; n < inputs.size(); ++n)
            channels.push_back({option + std::to_string(n), value + std::to_string(n), &inputs[n]});
    };
    add("volt", "HwmonVolt", m.volt);
    add("temp", "HwmonTemp", m.temp);
    add("fan", "HwmonFan", m.fan);
    return channels;
}

// The stored input of a channel; false when the value does not exist. A value that is
// no text maps nothing and stays as it is.
bool StoredInput(RegistryStore& r, const std::string& name, std::string& input) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // A key that cannot be opened counts as a missing value: `input` keeps its default and the
    // caller tries to store it.
    if (!r.OpenKey() || !r.QueryValue(name, type, data))
        return false;
    input.clear();
    if (type != kRegSz)
        return true;
    // The text ends at the first zero byte, or with the data when there is none.
    for (uint8_t byte : data) {
        if (byte == 0)
            break;
        input.push_back(static_cast<char>(byte));
    }
    return true;
}

// The last entry for a channel wins: after temp1 to A and then temp1 to B, B is found. The result
// points into `given`, or is null when the channel is not named there.
const Options::HwmonMap* LastGiven(const std::vector<Options::HwmonMap>& given,
                                   const std::string& channel) {
    const Options::HwmonMap* found = nullptr;
    for (const Options::HwmonMap& m : given) {
        if (m.channel == channel)
            found = &m;
    }
    return found;
}

}  // namespace

HwmonMapping LoadHwmonMapping(RegistryStore* registry,
                              const std::vector<linux_platform::HwmonDevice>& devices,
                              const std::vector<Options::HwmonMap>& given) {
    HwmonMapping mapping = linux_platform::DefaultHwmonMapping(devices);
    if (registry != nullptr)
        registry->BeginBatch();
    for (const ChannelNames& c : ChannelsOf(mapping)) {
        if (const Options::HwmonMap* m = LastGiven(given, c.option)) {
            *c.input = m->input;
            if (registry != nullptr)
                WriteStringValue(*registry, c.value.c_str(), c.input->c_str());
            continue;
        }
        if (registry == nullptr)
            continue;
        if (!StoredInput(*registry, c.value, *c.input))
            WriteStringValue(*registry, c.value.c_str(), c.input->c_str());
    }
    if (registry != nullptr)
        registry->EndBatch();
    return mapping;
}

}  // namespace kelvora
