#include "platform/linux/hwmon_channel_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "support/allocation_counter.h"
#include "support/hwmon_tree.h"

namespace kelvora::linux_platform {
namespace {

// An IT8728F at ISA 0x290 and a Ryzen's k10temp at PCI 00:18.3.
constexpr char kTree[] = "it87-k10temp";

HwmonMapping TreeMapping() {
    HwmonMapping m;
    m.volt[0] = "it8728-isa-0290/in0";
    m.volt[3] = "it8728-isa-0290/in2";
    m.volt[4] = "it8728-isa-0290/in7";    // an input the chip does not publish
    m.volt[5] = "nct6796-isa-0290/in0";   // a device the machine does not have
    m.volt[6] = "it8728-isa-0290/temp1";  // a temperature is no voltage
    m.temp[0] = "it8728-isa-0290/temp1";
    m.temp[1] = "k10temp-pci-00c3/temp1";
    m.temp[2] = "it8728-isa-0290/temp2";
    m.temp[3] = "it8728-isa-0290";  // no input named
    m.fan[0] = "it8728-isa-0290/fan1";
    return m;
}

class HwmonChannelSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::InsideHwmonTree())
            return;
        std::string error;
        source_ = HwmonChannelSource::Open(TreeMapping(), error);
        ASSERT_NE(source_, nullptr) << error;
    }
    std::unique_ptr<HwmonChannelSource> source_;
};

TEST_F(HwmonChannelSourceTest, MappedChannelsReadTheTreesValues) {
    KELVORA_IN_HWMON_TREE({kTree});
    ChannelValues values;
    source_->StartCycle();
    source_->ReadVoltsAndFans(values);
    source_->ReadTemps(values);
    ASSERT_TRUE(source_->Kept());
    EXPECT_DOUBLE_EQ(values.volt[0], 1.104);
    EXPECT_DOUBLE_EQ(values.volt[3], 3.312);
    EXPECT_DOUBLE_EQ(values.temp[0], 36.0);
    EXPECT_DOUBLE_EQ(values.temp[1], 45.25);
    EXPECT_DOUBLE_EQ(values.temp[2], -5.5);
    EXPECT_EQ(values.fan[0], 1850);
}

TEST_F(HwmonChannelSourceTest, UnmappedAndMissingInputsAreAbsentAndLeaveTheirValues) {
    KELVORA_IN_HWMON_TREE({kTree});
    struct Case {
        ChannelKind kind;
        int channel;
        bool has;
    };
    const Case cases[] = {
        {ChannelKind::Volt, 0, true},  {ChannelKind::Volt, 1, false},
        {ChannelKind::Volt, 3, true},  {ChannelKind::Volt, 4, false},
        {ChannelKind::Volt, 5, false}, {ChannelKind::Volt, 6, false},
        {ChannelKind::Volt, 8, false}, {ChannelKind::Temp, 0, true},
        {ChannelKind::Temp, 1, true},  {ChannelKind::Temp, 2, true},
        {ChannelKind::Temp, 3, false}, {ChannelKind::Fan, 0, true},
        {ChannelKind::Fan, 1, false},  {ChannelKind::Fan, 2, false},
        {ChannelKind::Fan, 3, false},  {ChannelKind::Volt, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(source_->Has(c.kind, c.channel), c.has)
            << "kind " << static_cast<int>(c.kind) << " channel " << c.channel;
    }
    ChannelValues values;
    values.volt[4] = 7.5;
    values.fan[1] = 999;
    source_->ReadVoltsAndFans(values);
    EXPECT_DOUBLE_EQ(values.volt[4], 7.5);
    EXPECT_EQ(values.fan[1], 999);
}

TEST_F(HwmonChannelSourceTest, LabelsComeFromTheDriverAndNoChipFeatureApplies) {
    KELVORA_IN_HWMON_TREE({kTree});
    EXPECT_EQ(source_->Label(ChannelKind::Temp, 1), "Tctl");
    EXPECT_EQ(source_->Label(ChannelKind::Temp, 0), "");  // the it87 names no input
    EXPECT_EQ(source_->Label(ChannelKind::Volt, 4), "");
    for (SourceFeature f :
         {SourceFeature::FanDivisors, SourceFeature::SensorTypes, SourceFeature::BoardFormulas,
          SourceFeature::ChipLines, SourceFeature::SharedInput}) {
        EXPECT_FALSE(source_->Applies(f)) << static_cast<int>(f);
    }
    EXPECT_FALSE(source_->Nominal(ChannelKind::Volt, 0).has_value());
}

// A resolved channel names its input as the mapping does; an unresolved one (a missing
// input or device, the wrong kind, no input named, unmapped) names none.
TEST_F(HwmonChannelSourceTest, AMappedChannelNamesItsInput) {
    KELVORA_IN_HWMON_TREE({kTree});
    EXPECT_EQ(source_->InputName(ChannelKind::Temp, 1), "k10temp-pci-00c3/temp1");
    EXPECT_EQ(source_->InputName(ChannelKind::Volt, 0), "it8728-isa-0290/in0");
    EXPECT_EQ(source_->InputName(ChannelKind::Fan, 0), "it8728-isa-0290/fan1");
    for (int ch : {1, 4, 5, 6})
        EXPECT_EQ(source_->InputName(ChannelKind::Volt, ch), "") << ch;
    EXPECT_EQ(source_->InputName(ChannelKind::Temp, 3), "");
    EXPECT_EQ(source_->InputName(ChannelKind::Fan, 3), "");  // no such channel
}

// libsensors lists a device's voltages, then its fans, then its temperatures.
TEST_F(HwmonChannelSourceTest, ListsTheDevicesAndTheirInputs) {
    KELVORA_IN_HWMON_TREE({kTree});
    const std::vector<HwmonDevice>& devices = source_->Devices();
    ASSERT_EQ(devices.size(), 2u);
    std::string listed;
    for (const HwmonDevice& d : devices) {
        listed += d.name + ":";
        for (const HwmonInput& in : d.inputs)
            listed += " " + in.name + "=" + in.label;
        listed += ";";
    }
    EXPECT_NE(listed.find("it8728-isa-0290: in0=in0 in2=in2 fan1=fan1 temp1=temp1 temp2=temp2;"),
              std::string::npos)
        << listed;
    EXPECT_NE(listed.find("k10temp-pci-00c3: temp1=Tctl;"), std::string::npos) << listed;
}

TEST_F(HwmonChannelSourceTest, ACycleAllocatesNothing) {
    KELVORA_IN_HWMON_TREE({kTree});
    ChannelValues values;
    test::AllocationCounter counter;
    source_->StartCycle();
    source_->ReadVoltsAndFans(values);
    source_->ReadTemps(values);
    EXPECT_EQ(counter.Count(), 0u);
}

// `sensors -j` reads the same tree with the same configuration: every mapped channel
// holds the value it prints for that input.
TEST_F(HwmonChannelSourceTest, ValuesAgreeWithSensorsJson) {
    KELVORA_IN_HWMON_TREE({kTree});
    std::string error;
    const nlohmann::ordered_json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    ChannelValues values;
    source_->ReadVoltsAndFans(values);
    source_->ReadTemps(values);
    // sensors -j keys a feature by its label, its input by the input's attribute name.
    const auto input = [&](const char* chip, const char* label, const char* attribute) {
        return printed.at(chip).at(label).at(attribute).get<double>();
    };
    EXPECT_DOUBLE_EQ(values.volt[0], input("it8728-isa-0290", "in0", "in0_input"));
    EXPECT_DOUBLE_EQ(values.volt[3], input("it8728-isa-0290", "in2", "in2_input"));
    EXPECT_DOUBLE_EQ(values.temp[0], input("it8728-isa-0290", "temp1", "temp1_input"));
    EXPECT_DOUBLE_EQ(values.temp[1], input("k10temp-pci-00c3", "Tctl", "temp1_input"));
    EXPECT_DOUBLE_EQ(values.temp[2], input("it8728-isa-0290", "temp2", "temp2_input"));
    EXPECT_DOUBLE_EQ(values.fan[0], input("it8728-isa-0290", "fan1", "fan1_input"));
}

// A board whose it87 reads the CPU's VID pins (cpu0_vid, in millivolts), a Super-I/O
// whose VID pins no CPU drives (0 mV) and a graphics card with a voltage and no VID.
constexpr char kVidTree[] = "it87-vid";

HwmonMapping VidTreeMapping() {
    HwmonMapping m;
    for (int in = 0; in < kVoltChannelCount; ++in)
        m.volt[in] = "it8728-isa-0290/in" + std::to_string(in);
    m.temp[0] = "it8728-isa-0290/temp1";
    m.fan[0] = "it8728-isa-0290/fan1";
    return m;
}

class HwmonNominalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::InsideHwmonTree())
            return;
        std::string error;
        source_ = HwmonChannelSource::Open(VidTreeMapping(), error);
        ASSERT_NE(source_, nullptr) << error;
    }
    std::unique_ptr<HwmonChannelSource> source_;
};

// Each voltage channel's rail gives its nominal value; the CPU core's is the VID the
// CPU asks for; channel 1, the temperatures and the fans have none.
TEST_F(HwmonNominalTest, MappedVoltagesHaveTheirRailsAndTheCoreItsVid) {
    KELVORA_IN_HWMON_TREE({kVidTree});
    const struct {
        ChannelKind kind;
        int channel;
        std::optional<double> nominal;
    } cases[] = {
        {ChannelKind::Volt, 0, 1.35},         {ChannelKind::Volt, 1, std::nullopt},
        {ChannelKind::Volt, 2, 5.0},          {ChannelKind::Volt, 3, 3.3},
        {ChannelKind::Volt, 4, 5.0},          {ChannelKind::Volt, 5, 12.0},
        {ChannelKind::Volt, 6, -5.0},         {ChannelKind::Volt, 7, -12.0},
        {ChannelKind::Volt, 8, 3.0},          {ChannelKind::Volt, 9, std::nullopt},
        {ChannelKind::Temp, 0, std::nullopt}, {ChannelKind::Fan, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(source_->Nominal(c.kind, c.channel), c.nominal)
            << "kind " << static_cast<int>(c.kind) << " channel " << c.channel;
    }
}

// An unmapped rail has no nominal; the core's VID is its own device's, and a device
// without one, or with VID pins that read 0 V, leaves the core's nominal to its reading.
TEST_F(HwmonNominalTest, TheCoresVidIsItsOwnDevicesWhereThatHasOne) {
    KELVORA_IN_HWMON_TREE({kVidTree});
    const struct {
        const char* core;
        std::optional<double> nominal;
    } cases[] = {
        {"it8728-isa-0290/in0", 1.35},
        {"nct6775-isa-0a20/in0", std::nullopt},  // cpu0_vid reads 0
        {"amdgpu-pci-0300/in0", std::nullopt},   // no cpu0_vid
        {"", std::nullopt},                      // unmapped
        {"it8728-isa-0290/in9", std::nullopt},   // missing input
    };
    for (const auto& c : cases) {
        HwmonMapping m;
        m.volt[0] = c.core;
        source_->Map(m);
        EXPECT_EQ(source_->Nominal(ChannelKind::Volt, 0), c.nominal) << c.core;
        EXPECT_FALSE(source_->Nominal(ChannelKind::Volt, 3).has_value()) << c.core;
    }
}

// `sensors -j` prints the same VID, in volts.
TEST_F(HwmonNominalTest, TheVidAgreesWithSensorsJson) {
    KELVORA_IN_HWMON_TREE({kVidTree});
    std::string error;
    const nlohmann::ordered_json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    const double vid = printed.at("it8728-isa-0290").at("cpu0_vid").at("cpu0_vid").get<double>();
    EXPECT_EQ(source_->Nominal(ChannelKind::Volt, 0), vid) << printed.dump();
}

// Each device's driver name is the `name` its hwmon directory holds.
TEST_F(HwmonNominalTest, DevicesCarryTheirDriversNames) {
    KELVORA_IN_HWMON_TREE({kVidTree});
    std::set<std::string> listed;  // libsensors lists the devices in the class's order
    for (const HwmonDevice& d : source_->Devices())
        listed.insert(d.name + "=" + std::string(d.Driver()));
    EXPECT_EQ(listed, (std::set<std::string>{"amdgpu-pci-0300=amdgpu", "it8728-isa-0290=it8728",
                                             "nct6775-isa-0a20=nct6775"}));
}

}  // namespace
}  // namespace kelvora::linux_platform
