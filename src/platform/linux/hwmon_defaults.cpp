#include "platform/linux/hwmon_defaults.h"

#include <array>
#include <cctype>
#include <string_view>

namespace kelvora::linux_platform {

namespace {

// What of an input a rule compares with its accepted names.
enum class Compare {
    Label,         // the label, exactly: the drivers' own names ("Tdie", "SYSTIN")
    LabelAnyCase,  // the label, in any case: boards and configurations spell rails freely
    InputName,     // the input's name ("temp1"), whatever label it carries
};

// One way a channel is found: an input of the channel's kind on a device whose driver
// name starts with one of `drivers` (any device where none is given), whose label or
// name is one of `accepts`. The rules are tried in their order; the first that finds an
// input maps the channel, so a rule listed before another is preferred to it.
struct Rule {
    ChannelKind kind;
    int channel;
    std::array<std::string_view, 2> drivers;
    Compare compare;
    std::array<std::string_view, 2> accepts;
};

constexpr std::array<std::string_view, 2> kAnyDevice = {};
// The Super-I/O chips of the nct6775, w83627ehf and w83627hf drivers. The Nuvoton chips
// route any source to any temperature input and name each by its source ("SYSTIN",
// "CPUTIN"); most Winbond chips name none, their temp1 and temp2 being wired to the
// SYSTIN and CPUTIN pins.
constexpr std::array<std::string_view, 2> kSuperIo = {"nct67", "w836"};
constexpr std::array<std::string_view, 2> kWinbond = {"w836"};
// The it87 driver's chips: it87xx and it86xx.
constexpr std::array<std::string_view, 2> kIt87 = {"it87", "it86"};
constexpr std::array<std::string_view, 2> kZenCpu = {"k10temp", "zenpower"};

constexpr ChannelKind kVolt = ChannelKind::Volt;
constexpr ChannelKind kTemp = ChannelKind::Temp;

// Voltage channel 1 has no rule: no label says which second CPU rail a board means.
constexpr Rule kRules[] = {
    {kVolt, 0, kAnyDevice, Compare::LabelAnyCase, {"Vcore", "CPU Core"}},
    {kVolt, 2, kAnyDevice, Compare::LabelAnyCase, {"+5VSB", "5VSB"}},
    {kVolt, 3, kAnyDevice, Compare::LabelAnyCase, {"+3.3V", "3VCC"}},
    {kVolt, 4, kAnyDevice, Compare::LabelAnyCase, {"+5V", "5VCC"}},
    {kVolt, 5, kAnyDevice, Compare::LabelAnyCase, {"+12V", "12V"}},
    {kVolt, 6, kAnyDevice, Compare::LabelAnyCase, {"-5V"}},
    {kVolt, 7, kAnyDevice, Compare::LabelAnyCase, {"-12V"}},
    {kVolt, 8, kAnyDevice, Compare::LabelAnyCase, {"Vbat"}},
    // The board: the Super-I/O's system sensor, else the ACPI thermal zone.
    {kTemp, 0, kSuperIo, Compare::Label, {"SYSTIN"}},
    {kTemp, 0, kWinbond, Compare::InputName, {"temp1"}},
    {kTemp, 0, kIt87, Compare::InputName, {"temp1"}},
    {kTemp, 0, {"acpitz"}, Compare::InputName, {"temp1"}},
    // The CPU: an AMD's die temperature where the driver shows one (Tctl may carry an
    // offset), Intel's package, else the Super-I/O's CPU sensor.
    {kTemp, 1, kZenCpu, Compare::Label, {"Tdie"}},
    {kTemp, 1, kZenCpu, Compare::Label, {"Tctl"}},
    {kTemp, 1, {"coretemp"}, Compare::Label, {"Package id 0"}},
    {kTemp, 1, kSuperIo, Compare::Label, {"CPUTIN"}},
    {kTemp, 1, kWinbond, Compare::InputName, {"temp2"}},
    // The graphics card: amdgpu names its GPU's edge sensor; radeon and nouveau have one
    // temperature, unnamed.
    {kTemp, 2, {"amdgpu"}, Compare::Label, {"edge"}},
    {kTemp, 2, {"radeon", "nouveau"}, Compare::InputName, {"temp1"}},
    // The disk.
    {kTemp, 3, {"nvme"}, Compare::Label, {"Composite"}},
    {kTemp, 3, {"drivetemp"}, Compare::InputName, {"temp1"}},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

bool AppliesTo(const Rule& rule, const HwmonDevice& device) {
    if (rule.drivers[0].empty())
        return true;
    for (std::string_view driver : rule.drivers) {
        if (!driver.empty() && device.Driver().starts_with(driver))
            return true;
    }
    return false;
}

bool Accepts(const Rule& rule, const HwmonInput& input) {
    if (input.kind != rule.kind)
        return false;
    for (std::string_view name : rule.accepts) {
        if (name.empty())
            continue;
        switch (rule.compare) {
            case Compare::Label:
                if (input.label == name)
                    return true;
                break;
            case Compare::LabelAnyCase:
                if (SameIgnoringCase(input.label, name))
                    return true;
                break;
            case Compare::InputName:
                if (input.name == name)
                    return true;
                break;
        }
    }
    return false;
}

// The first input the rule accepts, in the order libsensors lists the devices and their
// inputs, as "CHIP/INPUT"; empty where there is none.
std::string Find(const Rule& rule, const std::vector<HwmonDevice>& devices) {
    for (const HwmonDevice& device : devices) {
        if (!AppliesTo(rule, device))
            continue;
        for (const HwmonInput& input : device.inputs) {
            if (Accepts(rule, input))
                return device.name + "/" + input.name;
        }
    }
    return {};
}

std::string& Slot(HwmonMapping& mapping, ChannelKind kind, int channel) {
    switch (kind) {
        case ChannelKind::Volt:
            return mapping.volt[channel];
        case ChannelKind::Temp:
            return mapping.temp[channel];
        case ChannelKind::Fan:
            break;
    }
    return mapping.fan[channel];
}

}  // namespace

HwmonMapping DefaultHwmonMapping(const std::vector<HwmonDevice>& devices) {
    HwmonMapping mapping;
    for (const Rule& rule : kRules) {
        std::string& slot = Slot(mapping, rule.kind, rule.channel);
        if (slot.empty())
            slot = Find(rule, devices);
    }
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
