#include "platform/linux/hwmon_channel_source.h"

#include <sensors/error.h>
#include <sensors/sensors.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/linux/hwmon_rails.h"

namespace kelvora::linux_platform {

namespace {

// The input subfeature of a voltage, temperature or fan feature; none for the
// features the channels do not show (power, current, humidity, intrusion ...).
std::optional<ChannelKind> KindOf(sensors_feature_type type) {
    switch (type) {
        case SENSORS_FEATURE_IN:
            return ChannelKind::Volt;
        case SENSORS_FEATURE_TEMP:
            return ChannelKind::Temp;
        case SENSORS_FEATURE_FAN:
            return ChannelKind::Fan;
        default:
            return std::nullopt;
    }
}

sensors_subfeature_type InputOf(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Volt:
            return SENSORS_SUBFEATURE_IN_INPUT;
        case ChannelKind::Temp:
            return SENSORS_SUBFEATURE_TEMP_INPUT;
        case ChannelKind::Fan:
            break;
    }
    return SENSORS_SUBFEATURE_FAN_INPUT;
}

std::string ChipName(const sensors_chip_name* chip) {
    char name[128];
    if (sensors_snprintf_chip_name(name, sizeof name, chip) < 0)
        return {};
    return name;
}

std::string FeatureLabel(const sensors_chip_name* chip, const sensors_feature* feature) {
    char* label = sensors_get_label(chip, feature);
    if (label == nullptr)
        return feature->name;
    std::string text = label;
    std::free(label);
    return text;
}

// "CHIP/INPUT" split at its last slash (a chip name holds none); both empty when the
// text is not of that form.
struct MappedName {
    std::string_view chip;
    std::string_view input;
};
MappedName SplitMapping(std::string_view text) {
    const size_t slash = text.rfind('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == text.size())
        return {};
    return {text.substr(0, slash), text.substr(slash + 1)};
}

// The mapped input of the given kind, found among the detected chips; an unresolved
// channel (no chip, subfeature -1) where the chip, the feature or its input is missing.
HwmonChannelSource::Channel Resolve(std::string_view mapping, ChannelKind kind) {
    const MappedName wanted = SplitMapping(mapping);
    if (wanted.chip.empty())
        return {};
    int chipIndex = 0;
    while (const sensors_chip_name* chip = sensors_get_detected_chips(nullptr, &chipIndex)) {
        if (ChipName(chip) != wanted.chip)
            continue;
        int featureIndex = 0;
        while (const sensors_feature* feature = sensors_get_features(chip, &featureIndex)) {
            if (wanted.input != feature->name || KindOf(feature->type) != kind)
                continue;
            const sensors_subfeature* input = sensors_get_subfeature(chip, feature, InputOf(kind));
            if (input == nullptr || (input->flags & SENSORS_MODE_R) == 0)
                return {};
            std::string label = FeatureLabel(chip, feature);
            if (label == feature->name)
                label.clear();  // no label: the program's and the user's names stand
            return {chip, input->number, std::move(label)};
        }
        return {};
    }
    return {};
}

std::vector<HwmonDevice> ListDevices() {
    std::vector<HwmonDevice> devices;
    int chipIndex = 0;
    while (const sensors_chip_name* chip = sensors_get_detected_chips(nullptr, &chipIndex)) {
        HwmonDevice device{ChipName(chip), {}};
        int featureIndex = 0;
        while (const sensors_feature* feature = sensors_get_features(chip, &featureIndex)) {
            const std::optional<ChannelKind> kind = KindOf(feature->type);
            if (kind && sensors_get_subfeature(chip, feature, InputOf(*kind)) != nullptr)
                device.inputs.push_back({feature->name, FeatureLabel(chip, feature), *kind});
        }
        devices.push_back(std::move(device));
    }
    return devices;
}

// The input's value in volts, degrees Celsius or rpm, after the configuration's
// `compute` line; none when the read fails (the device gone, EIO).
std::optional<double> ReadInput(const HwmonChannelSource::Channel& channel) {
    if (channel.chip == nullptr)
        return std::nullopt;
    double value = 0.0;
    if (sensors_get_value(channel.chip, channel.subfeature, &value) < 0)
        return std::nullopt;
    return value;
}

// The core voltage the CPU asks its regulator for, in volts, where the device reads the
// CPU's VID pins (cpu0_vid); none where it has no such input, or reads 0 V from pins
// no CPU drives.
std::optional<double> CpuVid(const sensors_chip_name* chip) {
    if (chip == nullptr)
        return std::nullopt;
    int featureIndex = 0;
    while (const sensors_feature* feature = sensors_get_features(chip, &featureIndex)) {
        if (feature->type != SENSORS_FEATURE_VID)
            continue;
        const sensors_subfeature* vid =
            sensors_get_subfeature(chip, feature, SENSORS_SUBFEATURE_VID);
        double value = 0.0;
        if (vid == nullptr || sensors_get_value(chip, vid->number, &value) < 0 || value <= 0.0)
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

int32_t RpmOf(double value) {
    return static_cast<int32_t>(std::lround(value));
}

}  // namespace

std::unique_ptr<HwmonChannelSource> HwmonChannelSource::Open(std::string& error) {
    const int status = sensors_init(nullptr);
    if (status != 0) {
        error = std::string("libsensors: ") + sensors_strerror(status);
        return nullptr;
    }
    std::unique_ptr<HwmonChannelSource> source(new HwmonChannelSource());
    source->devices_ = ListDevices();
    for (const HwmonDevice& device : source->devices_) {
        if (!source->deviceNames_.empty())
            source->deviceNames_ += ", ";
        source->deviceNames_ += device.name;
    }
    return source;
}

std::unique_ptr<HwmonChannelSource> HwmonChannelSource::Open(const HwmonMapping& mapping,
                                                             std::string& error) {
    std::unique_ptr<HwmonChannelSource> source = Open(error);
    if (source != nullptr)
        source->Map(mapping);
    return source;
}

void HwmonChannelSource::Map(const HwmonMapping& mapping) {
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        volt_[ch] = Resolve(mapping.volt[ch], ChannelKind::Volt);
    for (int ch = 0; ch < kTempChannelCount; ++ch)
        temp_[ch] = Resolve(mapping.temp[ch], ChannelKind::Temp);
    for (int ch = 0; ch < kFanChannelCount; ++ch)
        fan_[ch] = Resolve(mapping.fan[ch], ChannelKind::Fan);
    cpuVid_ = CpuVid(volt_[0].chip);
}

HwmonChannelSource::~HwmonChannelSource() {
    sensors_cleanup();
}

const HwmonChannelSource::Channel* HwmonChannelSource::Find(ChannelKind kind, int channel) const {
    if (channel < 0)
        return nullptr;
    switch (kind) {
        case ChannelKind::Volt:
            return channel < kVoltChannelCount ? &volt_[channel] : nullptr;
        case ChannelKind::Temp:
            return channel < kTempChannelCount ? &temp_[channel] : nullptr;
        case ChannelKind::Fan:
            break;
    }
    return channel < kFanChannelCount ? &fan_[channel] : nullptr;
}

bool HwmonChannelSource::Has(ChannelKind kind, int channel) const {
    const Channel* c = Find(kind, channel);
    return c != nullptr && c->chip != nullptr;
}

std::string_view HwmonChannelSource::Label(ChannelKind kind, int channel) const {
    const Channel* c = Find(kind, channel);
    return c != nullptr ? std::string_view(c->label) : std::string_view();
}

// A mapped voltage's rail, or for the CPU core its VID; temperatures and fans have none.
std::optional<double> HwmonChannelSource::Nominal(ChannelKind kind, int channel) const {
    if (kind != ChannelKind::Volt || !Has(kind, channel))
        return std::nullopt;
    return channel == 0 ? cpuVid_ : HwmonRailNominal(channel);
}

bool HwmonChannelSource::Applies(SourceFeature) const {
    return false;  // no divisors, sensor types, board formulas, chip lines or shared input
}

void HwmonChannelSource::StartCycle() {}

void HwmonChannelSource::ReadVoltsAndFans(ChannelValues& out) {
    for (int ch = 0; ch < kVoltChannelCount; ++ch) {
        if (const std::optional<double> v = ReadInput(volt_[ch]))
            out.volt[ch] = *v;
    }
    for (int ch = 0; ch < kFanChannelCount; ++ch) {
        if (const std::optional<double> v = ReadInput(fan_[ch]))
            out.fan[ch] = RpmOf(*v);
    }
}

void HwmonChannelSource::ReadTemps(ChannelValues& out) {
    for (int ch = 0; ch < kTempChannelCount; ++ch) {
        if (const std::optional<double> v = ReadInput(temp_[ch]))
            out.temp[ch] = *v;
    }
}

bool HwmonChannelSource::Kept() const {
    return true;
}

}  // namespace kelvora::linux_platform
