#include "app/hwmon_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_registry.h"

namespace kelvora {
namespace {

using linux_platform::HwmonDevice;
using linux_platform::HwmonMapping;

std::vector<HwmonDevice> TwoFanBoard() {
    return {{"nct6796-isa-0290",
             {{"fan1", "fan1", ChannelKind::Fan}, {"fan2", "fan2", ChannelKind::Fan}}}};
}

std::string Stored(const test::MemoryRegistry& r, const std::string& name) {
    const auto it = r.values.find(name);
    if (it == r.values.end())
        return "<none>";
    if (it->second.type != kRegSz)
        return "<type " + std::to_string(it->second.type) + ">";
    return std::string(it->second.data.begin(), it->second.data.end());
}

// A first start stores every channel, mapped or not, so that a later start with the
// devices renumbered or gone keeps the choice.
TEST(HwmonSettings, AFirstStartStoresEveryChannelsDefault) {
    test::MemoryRegistry r;
    const HwmonMapping m = LoadHwmonMapping(&r, TwoFanBoard(), {});
    EXPECT_EQ(m.fan[0], "nct6796-isa-0290/fan1");
    EXPECT_EQ(m.fan[1], "nct6796-isa-0290/fan2");
    EXPECT_EQ(r.values.size(), 16u);
    EXPECT_EQ(Stored(r, "HwmonFan0"), std::string("nct6796-isa-0290/fan1\0", 22));
    EXPECT_EQ(Stored(r, "HwmonFan2"), std::string("\0", 1));
    EXPECT_EQ(Stored(r, "HwmonVolt8"), std::string("\0", 1));
    EXPECT_EQ(Stored(r, "HwmonTemp3"), std::string("\0", 1));
}

// What the registry holds stands over the defaults, an empty text included; the
// command line stands over both and is stored; a value that is no text maps nothing
// and is left as it is.
TEST(HwmonSettings, StoredValuesAndTheCommandLineStandOverTheDefaults) {
    test::MemoryRegistry r;
    const auto text = [](const std::string& s) {
        std::vector<uint8_t> bytes(s.begin(), s.end());
        bytes.push_back(0);
        return test::MemoryRegistry::Value{kRegSz, bytes};
    };
    r.values["HwmonFan0"] = text("");                    // the user unmapped it
    r.values["HwmonFan1"] = text("gone-isa-0000/fan1");  // a device not found now
    r.values["HwmonTemp1"] = text("k10temp-pci-00c3/temp1");
    r.values["HwmonTemp2"] = {kRegDword, {1, 0, 0, 0}};  // no text
    const HwmonMapping m =
        LoadHwmonMapping(&r, TwoFanBoard(),
                         {{"temp1", "zenpower-pci-00c3/temp2"}, {"volt0", "nct6796-isa-0290/in0"}});
    EXPECT_EQ(m.fan[0], "");
    EXPECT_EQ(m.fan[1], "gone-isa-0000/fan1");
    EXPECT_EQ(m.temp[1], "zenpower-pci-00c3/temp2");
    EXPECT_EQ(m.temp[2], "");
    EXPECT_EQ(m.volt[0], "nct6796-isa-0290/in0");
    EXPECT_EQ(Stored(r, "HwmonFan1"), std::string("gone-isa-0000/fan1\0", 19));
    EXPECT_EQ(Stored(r, "HwmonTemp1"), std::string("zenpower-pci-00c3/temp2\0", 24));
    EXPECT_EQ(Stored(r, "HwmonVolt0"), std::string("nct6796-isa-0290/in0\0", 21));
    EXPECT_EQ(Stored(r, "HwmonTemp2"), "<type 4>");
}

// The last --hwmon-map of a channel wins; without a registry the defaults and the
// command line alone.
TEST(HwmonSettings, TheLastMapOfAChannelWinsWithoutARegistryToo) {
    const HwmonMapping m =
        LoadHwmonMapping(nullptr, TwoFanBoard(), {{"fan0", "a-isa-0000/fan3"}, {"fan0", ""}});
    EXPECT_EQ(m.fan[0], "");
    EXPECT_EQ(m.fan[1], "nct6796-isa-0290/fan2");
}

}  // namespace
}  // namespace kelvora
