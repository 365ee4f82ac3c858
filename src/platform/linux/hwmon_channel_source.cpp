#include "platform/linux/hwmon_channel_source.h"

#include <sensors/error.h>
#include <sensors/sensors.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/linux/hwmon_rails.h"
#include "platform/text_output.h"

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
            return {chip, input->number, std::move(label), std::string(mapping)};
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

std::string JoinedNames(const std::vector<HwmonDevice>& devices) {
    std::string names;
    for (const HwmonDevice& device : devices) {
        if (!names.empty())
            names += ", ";
        names += device.name;
    }
    return names;
}

bool Listed(const std::vector<HwmonDevice>& devices, std::string_view name) {
    for (const HwmonDevice& device : devices) {
        if (device.name == name)
            return true;
    }
    return false;
}

// The devices the mapping names, each once, in the channels' order.
std::vector<HwmonChannelSource::WatchedDevice> WatchedDevices(const HwmonMapping& mapping) {
    std::vector<HwmonChannelSource::WatchedDevice> watched;
    const auto watch = [&watched](const std::string& text) {
        const std::string_view chip = SplitMapping(text).chip;
        if (chip.empty())
            return;
        for (const HwmonChannelSource::WatchedDevice& w : watched) {
            if (w.name == chip)
                return;
        }
        watched.push_back({std::string(chip), false, false});
    };
    for (const std::string& text : mapping.volt)
        watch(text);
    for (const std::string& text : mapping.temp)
        watch(text);
    for (const std::string& text : mapping.fan)
        watch(text);
    return watched;
}

int WatchedIndex(const std::vector<HwmonChannelSource::WatchedDevice>& watched,
                 std::string_view mapping) {
    const std::string_view chip = SplitMapping(mapping).chip;
    for (size_t i = 0; i < watched.size(); ++i) {
        if (!chip.empty() && watched[i].name == chip)
            return static_cast<int>(i);
    }
    return -1;
}

// The channel resolved again after the devices were listed anew (every pointer into
// libsensors' old list is gone). A channel whose input is not found waits for it where
// its device is missing, or where the channel waited or read before: a device that
// comes back without the input it had is not yet back for that channel. A channel whose
// input was never found on a device that is there stays absent.
HwmonChannelSource::Channel Reresolved(const HwmonChannelSource::Channel& before,
                                       std::string_view mapping, ChannelKind kind,
                                       bool devicePresent) {
    HwmonChannelSource::Channel after = Resolve(mapping, kind);
    after.device = before.device;
    if (after.chip != nullptr)
        return after;
    after.label = before.label;
    after.waiting =
        before.device >= 0 && (!devicePresent || before.waiting || before.chip != nullptr);
    return after;
}

// "kelvora: the sensor device nvme-pci-0100 is missing; ..." into a buffer of the
// caller's: telling allocates nothing.
void TellLine(TextOutput& output, const std::string& device, bool present) {
    char line[256];
    const int n =
        present ? std::snprintf(line, sizeof line,
                                "kelvora: the sensor device %s is back; its channels read again\n",
                                device.c_str())
                : std::snprintf(line, sizeof line,
                                "kelvora: the sensor device %s is missing; its channels read as "
                                "absent until it returns\n",
                                device.c_str());
    if (n > 0)
        output.Write(std::string_view(line, std::min(static_cast<size_t>(n), sizeof line - 1)));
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
    source->deviceNames_ = JoinedNames(source->devices_);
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
    mapping_ = mapping;
    watched_ = WatchedDevices(mapping);
    for (WatchedDevice& device : watched_)
        device.present = Listed(devices_, device.name);
    // A fresh mapping: no channel has read before, so only a missing device is waited for.
    volt_ = {};
    temp_ = {};
    fan_ = {};
    ResolveChannels();
    cpuVid_ = CpuVid(volt_[0].chip);
    cyclesToLook_ = kCyclesBetweenLooks;
}

void HwmonChannelSource::ResolveChannels() {
    const auto resolve = [this](Channel& channel, const std::string& text, ChannelKind kind) {
        if (channel.device < 0)
            channel.device = WatchedIndex(watched_, text);
        const bool present = channel.device >= 0 && watched_[channel.device].present;
        channel = Reresolved(channel, text, kind, present);
    };
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        resolve(volt_[ch], mapping_.volt[ch], ChannelKind::Volt);
    for (int ch = 0; ch < kTempChannelCount; ++ch)
        resolve(temp_[ch], mapping_.temp[ch], ChannelKind::Temp);
    for (int ch = 0; ch < kFanChannelCount; ++ch)
        resolve(fan_[ch], mapping_.fan[ch], ChannelKind::Fan);
}

// libsensors lists the devices once, at sensors_init: a device that came back (under
// another hwmonN, perhaps) is found only by starting libsensors again, which ends every
// chip name of the old list; the channels are resolved anew from the kept mapping.
void HwmonChannelSource::ListDevicesAgain() {
    sensors_cleanup();
    devices_ = sensors_init(nullptr) == 0 ? ListDevices() : std::vector<HwmonDevice>();
    deviceNames_ = JoinedNames(devices_);
    for (WatchedDevice& device : watched_)
        device.present = Listed(devices_, device.name);
    ResolveChannels();
}

// Each device's going and return, told once.
void HwmonChannelSource::Tell() {
    for (WatchedDevice& device : watched_) {
        if (device.present == !device.toldMissing)
            continue;
        device.toldMissing = !device.present;
        if (output_ != nullptr)
            TellLine(*output_, device.name, device.present);
    }
}

// The input's value in volts, degrees Celsius or rpm, after the configuration's
// `compute` line; none when the channel is unmapped or waits for its device. A read that
// fails (the attribute gone with its device, ENODEV, EIO) counts the device as gone: its
// channels wait for it from now on.
std::optional<double> HwmonChannelSource::Read(Channel& channel) {
    if (channel.chip == nullptr || channel.waiting)
        return std::nullopt;
    double value = 0.0;
    if (sensors_get_value(channel.chip, channel.subfeature, &value) >= 0)
        return value;
    if (channel.device < 0)
        return std::nullopt;
    watched_[channel.device].present = false;
    const auto wait = [&channel](Channel& c) {
        if (c.device == channel.device)
            c.waiting = true;
    };
    for (Channel& c : volt_)
        wait(c);
    for (Channel& c : temp_)
        wait(c);
    for (Channel& c : fan_)
        wait(c);
    return std::nullopt;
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

std::string_view HwmonChannelSource::InputName(ChannelKind kind, int channel) const {
    const Channel* c = Find(kind, channel);
    return c != nullptr ? std::string_view(c->input) : std::string_view();
}

// A mapped voltage's rail, or for the CPU core its VID; temperatures and fans have none.
std::optional<double> HwmonChannelSource::Nominal(ChannelKind kind, int channel) const {
    if (kind != ChannelKind::Volt || !Has(kind, channel))
        return std::nullopt;
    return channel == 0 ? cpuVid_ : HwmonRailNominal(channel);
}

bool HwmonChannelSource::Unread(ChannelKind kind, int channel) const {
    const Channel* c = Find(kind, channel);
    return c != nullptr && c->waiting;
}

bool HwmonChannelSource::Applies(SourceFeature) const {
    return false;  // no divisors, sensor types, board formulas, chip lines or shared input
}

// While a mapped device is missing, the devices are listed again every few cycles (not
// every cycle: that reads the whole class directory and the configuration again).
void HwmonChannelSource::StartCycle() {
    bool missing = false;
    for (const WatchedDevice& device : watched_)
        missing = missing || !device.present;
    if (missing && --cyclesToLook_ <= 0) {
        cyclesToLook_ = kCyclesBetweenLooks;
        ListDevicesAgain();
    }
    Tell();
}

void HwmonChannelSource::ReadVoltsAndFans(ChannelValues& out) {
    for (int ch = 0; ch < kVoltChannelCount; ++ch) {
        if (const std::optional<double> v = Read(volt_[ch]))
            out.volt[ch] = *v;
    }
    for (int ch = 0; ch < kFanChannelCount; ++ch) {
        if (const std::optional<double> v = Read(fan_[ch]))
            out.fan[ch] = RpmOf(*v);
    }
    Tell();
}

void HwmonChannelSource::ReadTemps(ChannelValues& out) {
    for (int ch = 0; ch < kTempChannelCount; ++ch) {
        if (const std::optional<double> v = Read(temp_[ch]))
            out.temp[ch] = *v;
    }
    Tell();
}

bool HwmonChannelSource::Kept() const {
    return true;
}

}  // namespace kelvora::linux_platform
