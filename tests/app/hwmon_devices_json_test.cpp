#include "app/hwmon_devices_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "support/fake_channel_source.h"

namespace kelvora {
namespace {

using linux_platform::HwmonDevice;

// Every input of every device is listed with its label and kind, and the channels
// that read it: the fake maps temp1, temp2 and fan1 of "fake-virtual-0" to channels
// temp0, temp1 and fan0; an input of the same name on another device feeds none.
TEST(HwmonDevicesJson, ListsEachDevicesInputsAndTheChannelsTheyFeed) {
    const std::vector<HwmonDevice> devices = {
        {"fake-virtual-0",
         {{"in0", "Vcore", ChannelKind::Volt},
          {"temp1", "temp1", ChannelKind::Temp},
          {"temp2", "Tdie", ChannelKind::Temp},
          {"fan1", "fan1", ChannelKind::Fan}}},
        {"nvme-pci-0100", {{"temp1", "Composite", ChannelKind::Temp}}},
        {"empty-virtual-0", {}},
    };
    const test::FakeChannelSource source;
    const auto j = HwmonDevicesJson(devices, source);
    const auto expected = nlohmann::ordered_json::parse(R"({"devices": [
        {"name": "fake-virtual-0", "inputs": [
            {"name": "in0", "label": "Vcore", "kind": "volt", "channels": []},
            {"name": "temp1", "label": "temp1", "kind": "temp", "channels": ["temp0"]},
            {"name": "temp2", "label": "Tdie", "kind": "temp", "channels": ["temp1"]},
            {"name": "fan1", "label": "fan1", "kind": "fan", "channels": ["fan0"]}]},
        {"name": "nvme-pci-0100", "inputs": [
            {"name": "temp1", "label": "Composite", "kind": "temp", "channels": []}]},
        {"name": "empty-virtual-0", "inputs": []}]})");
    EXPECT_EQ(j, expected) << j.dump(2);
}

// One input may feed several channels of its kind; the channels are numbered as
// --hwmon-map and the registry number them.
TEST(HwmonDevicesJson, AnInputMappedTwiceFeedsBothChannels) {
    struct Twice final : ChannelSource {
        bool Has(ChannelKind kind, int channel) const override {
            return kind == ChannelKind::Volt && (channel == 2 || channel == 8);
        }
        std::string_view Label(ChannelKind, int) const override { return ""; }
        std::string_view InputName(ChannelKind kind, int channel) const override {
            return Has(kind, channel) ? "it8728-isa-0290/in8" : "";
        }
        std::optional<double> Nominal(ChannelKind, int) const override { return std::nullopt; }
        bool Applies(SourceFeature) const override { return false; }
        void StartCycle() override {}
        void ReadVoltsAndFans(ChannelValues&) override {}
        void ReadTemps(ChannelValues&) override {}
        bool Kept() const override { return true; }
    };
    const std::vector<HwmonDevice> devices = {
        {"it8728-isa-0290", {{"in8", "in8", ChannelKind::Volt}}}};
    const auto j = HwmonDevicesJson(devices, Twice());
    EXPECT_EQ(j["devices"][0]["inputs"][0]["channels"],
              nlohmann::ordered_json::parse(R"(["volt2", "volt8"])"));
    EXPECT_EQ(ChannelMapName(ChannelKind::Fan, 2), "fan2");
}

}  // namespace
}  // namespace kelvora
