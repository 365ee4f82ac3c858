#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel_source.h"

struct sensors_chip_name;

namespace kelvora {
class TextOutput;
}

namespace kelvora::linux_platform {

// Which kernel sensor feeds each of the sixteen channels, as "CHIP/INPUT": CHIP the
// libsensors name of the device ("it8728-isa-0290", "k10temp-pci-00c3"), INPUT the
// feature ("in0", "temp1", "fan1"). An empty string leaves the channel unmapped.
struct HwmonMapping {
    std::array<std::string, kVoltChannelCount> volt;
    std::array<std::string, kTempChannelCount> temp;
    std::array<std::string, kFanChannelCount> fan;
};

// One voltage, temperature or fan input of a device, as libsensors lists it.
struct HwmonInput {
    std::string name;   // the feature: "in0", "temp1", "fan2"
    std::string label;  // the configuration's or the driver's label, else the name
    ChannelKind kind = ChannelKind::Volt;
};

struct HwmonDevice {
    std::string name;  // "nct6796-isa-0290"
    std::vector<HwmonInput> inputs;

    // The driver's name for the device ("nct6796"): libsensors' name up to its first
    // dash, as the kernel allows none in a device's name.
    [[nodiscard]] std::string_view Driver() const {
        return std::string_view(name).substr(0, name.find('-'));
    }
};

// The channels read from the kernel's hwmon devices through libsensors, with the
// system's configuration (/etc/sensors3.conf, /etc/sensors.d), so that its labels,
// `compute` lines and `ignore` statements hold. Nothing is written and no port is
// touched. The mapping is resolved to libsensors' inputs once, when it is given; a
// cycle then reads the mapped inputs alone, without allocating in this code.
// libsensors keeps one library-wide state: one source is open at a time.
//
// A device the mapping names may go away while the program runs (a disk unplugged, a
// driver unloaded, a read that fails with EIO) or be missing at start: its channels
// are then unread, and every few cycles the source lists the kernel's devices again
// (libsensors keeps the list it read at start) and takes the device back when it is
// there, under whatever hwmonN the kernel gave it. Each going and coming is told once,
// one line, to the output the program gives.
class HwmonChannelSource final : public ChannelSource {
  public:
    // Opens libsensors and lists the devices, with every channel unmapped; none, with
    // `error` saying why, when libsensors cannot read its configuration or the kernel's
    // devices.
    static std::unique_ptr<HwmonChannelSource> Open(std::string& error);
    // Opens and maps in one step.
    static std::unique_ptr<HwmonChannelSource> Open(const HwmonMapping& mapping,
                                                    std::string& error);
    ~HwmonChannelSource() override;

    // Resolves the channels to the devices' inputs; a channel whose device or input is
    // missing is absent. The mapping is kept, to resolve it again when a device returns.
    void Map(const HwmonMapping& mapping);

    // Where a device's going and return are told, one line each ("kelvora: the sensor
    // device nvme-pci-0100 is missing; ..."); null: nowhere.
    void TellTo(TextOutput* output) { output_ = output; }

    // The devices found and their inputs, in the order libsensors lists them. A cycle
    // that looks for a missing device lists them again: a reference or a view taken from
    // this or from DeviceNames() holds until the next cycle.
    [[nodiscard]] const std::vector<HwmonDevice>& Devices() const { return devices_; }

    // While a mapped device is missing, every this many cycles the devices are listed
    // again.
    static constexpr int kCyclesBetweenLooks = 5;

    [[nodiscard]] bool Has(ChannelKind kind, int channel) const override;
    [[nodiscard]] std::string_view Label(ChannelKind kind, int channel) const override;
    [[nodiscard]] std::optional<double> Nominal(ChannelKind kind, int channel) const override;
    [[nodiscard]] bool Unread(ChannelKind kind, int channel) const override;
    [[nodiscard]] bool Applies(SourceFeature feature) const override;
    [[nodiscard]] std::string_view DeviceNames() const override { return deviceNames_; }
    [[nodiscard]] std::string_view InputName(ChannelKind kind, int channel) const override;

    void StartCycle() override;
    void ReadVoltsAndFans(ChannelValues& out) override;
    void ReadTemps(ChannelValues& out) override;
    [[nodiscard]] bool Kept() const override;

    // A mapped channel's input, resolved: the device and the input subfeature.
    struct Channel {
        const sensors_chip_name* chip = nullptr;
        int subfeature = -1;
        std::string label;  // empty where neither configuration nor driver names it
        std::string input;  // "k10temp-pci-00c3/temp1"; empty while unresolved
        int device = -1;    // the device the mapping names, in watched_; -1: none
        // Waiting for its device: the device is missing, or came back without the input.
        bool waiting = false;
    };

    // A device the mapping names, and whether it is there now.
    struct WatchedDevice {
        std::string name;
        bool present = false;
        bool toldMissing = false;  // its absence has been told, its return not yet
    };

  private:
    HwmonChannelSource() = default;
    [[nodiscard]] const Channel* Find(ChannelKind kind, int channel) const;
    [[nodiscard]] std::optional<double> Read(Channel& channel);
    void ListDevicesAgain();
    void ResolveChannels();
    void Tell();

    HwmonMapping mapping_;
    TextOutput* output_ = nullptr;
    std::vector<WatchedDevice> watched_;
    int cyclesToLook_ = kCyclesBetweenLooks;
    std::vector<HwmonDevice> devices_;
    std::string deviceNames_;  // "nct6796-isa-0290, k10temp-pci-00c3"
    std::array<Channel, kVoltChannelCount> volt_{};
    std::array<Channel, kTempChannelCount> temp_{};
    std::array<Channel, kFanChannelCount> fan_{};
    std::optional<double> cpuVid_;  // channel 0's device's cpu0_vid, read when mapped
};

}  // namespace kelvora::linux_platform
