#include "ui/temp_sources.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_channel_source.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// An input's entry: its label, else its device's driver and its number.
TEST(MappedInputText, IsTheLabelElseTheDriverAndTheInputsNumber) {
    struct Case {
        const char* input;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {"k10temp-pci-00c3/temp2", "Tdie", "Tdie"},
        {"nct6796-isa-0290/temp1", "SYSTIN", "SYSTIN"},
        {"nvme-pci-0100/temp1", "Composite", "Composite"},
        {"it8728-isa-0290/temp2", "", "it8728:2"},
        {"acpitz-acpi-0/temp1", "", "acpitz:1"},
        {"drivetemp-scsi-0-0/temp1", "", "drivetemp:1"},
        {"odd-virtual-0/temp", "", "odd:temp"},  // a feature without a number
        {"", "CPU", "CPU"},                      // a source whose inputs have no names
    };
    for (const Case& c : cases)
        EXPECT_EQ(MappedInputText(c.input, c.label), c.text) << c.input;
}

// Over chip records that detection filled, a source that is no chip gets none of the
// chip's entries or the board formulas in the lists of a chip's sources.
TEST(TemperatureSources, ASourceThatIsNoChipGetsNoChipEntriesNorFormulas) {
    test::SimSystem s(R"({"name": "bare"})");
    s->chip.ChipId = 0x34;
    s->profile.tempCount = 3;
    const std::vector<ListEntry> chip = TemperatureSources(*s);
    ASSERT_EQ(chip.size(), 6u);  // None, three chip inputs, two formulas
    s->source = std::make_unique<test::FakeChannelSource>();
    const std::vector<ListEntry> other = TemperatureSources(*s);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].text, "None");
}

// A label in UTF-8 reaches the page's lists in code page 1252.
TEST(MappedTemperatureInput, ALabelIsShownInCodePage1252) {
    struct Labelled final : ChannelSource {
        bool Has(ChannelKind, int channel) const override { return channel == 0; }
        std::string_view Label(ChannelKind, int) const override { return "Geh\xC3\xA4use"; }
        std::string_view InputName(ChannelKind, int) const override {
            return "it8728-isa-0290/temp1";
        }
        std::optional<double> Nominal(ChannelKind, int) const override { return std::nullopt; }
        bool Applies(SourceFeature) const override { return false; }
        void StartCycle() override {}
        void ReadVoltsAndFans(ChannelValues&) override {}
        void ReadTemps(ChannelValues&) override {}
        bool Kept() const override { return true; }
    };
    test::SimSystem s(R"({"name": "bare"})");
    s->settings.TempSensor[0] = 0x20;
    s->source = std::make_unique<Labelled>();
    const ListEntry e = MappedTemperatureInput(*s, 0);
    EXPECT_EQ(e.text, "Geh\xE4use");
    EXPECT_EQ(e.code, 0x20);
    EXPECT_EQ(MappedTemperatureInput(*s, 1).text, "None");
}

}  // namespace
}  // namespace kelvora
