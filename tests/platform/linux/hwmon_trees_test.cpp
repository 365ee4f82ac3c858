// The hwmon source on the fake machines of tests/fixtures/hwmon, against `sensors -j` on
// the same tree: every device it lists and every input of each, with its label and its
// value, whichever channel it is mapped onto.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/linux/hwmon_channel_source.h"
#include "support/hwmon_tree.h"

namespace kelvora::linux_platform {
namespace {

using test::HwmonTreeRun;

// An input of a device, as the source lists it, with the channel kind it feeds.
struct ListedInput {
    std::string device;
    HwmonInput input;
};

std::vector<ListedInput> InputsOf(const std::vector<HwmonDevice>& devices, ChannelKind kind) {
    std::vector<ListedInput> inputs;
    for (const HwmonDevice& d : devices) {
        for (const HwmonInput& in : d.inputs) {
            if (in.kind == kind)
                inputs.push_back({d.name, in});
        }
    }
    return inputs;
}

std::string& MappingSlot(HwmonMapping& m, ChannelKind kind, int channel) {
    switch (kind) {
        case ChannelKind::Volt:
            return m.volt[channel];
        case ChannelKind::Temp:
            return m.temp[channel];
        case ChannelKind::Fan:
            break;
    }
    return m.fan[channel];
}

double ValueOf(const ChannelValues& v, ChannelKind kind, int channel) {
    switch (kind) {
        case ChannelKind::Volt:
            return v.volt[channel];
        case ChannelKind::Temp:
            return v.temp[channel];
        case ChannelKind::Fan:
            break;
    }
    return v.fan[channel];
}

const char* KindName(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Volt:
            return "voltage";
        case ChannelKind::Temp:
            return "temperature";
        case ChannelKind::Fan:
            break;
    }
    return "fan";
}

// The voltage, temperature and fan features `sensors -j` prints for a device, as
// "label=input" ("Tctl=temp1"), in its order: a feature is an object holding an
// "inN_input", "tempN_input" or "fanN_input".
std::vector<std::string> PrintedInputs(const nlohmann::ordered_json& device) {
    std::vector<std::string> inputs;
    for (const auto& [label, feature] : device.items()) {
        if (!feature.is_object())
            continue;
        for (const auto& [attribute, value] : feature.items()) {
            const size_t end = attribute.rfind("_input");
            if (end == std::string::npos || end + 6 != attribute.size())
                continue;
            const std::string name = attribute.substr(0, end);
            if (name.rfind("in", 0) == 0 || name.rfind("temp", 0) == 0 || name.rfind("fan", 0) == 0)
                inputs.push_back(label + "=" + name);
        }
    }
    return inputs;
}

std::vector<std::string> ListedInputs(const HwmonDevice& device) {
    std::vector<std::string> inputs;
    for (const HwmonInput& in : device.inputs)
        inputs.push_back(in.label + "=" + in.name);
    return inputs;
}

// The devices and inputs the source lists are those `sensors -j` prints, labels
// included.
void ExpectSameDevicesAndInputs(const HwmonChannelSource& source,
                                const nlohmann::ordered_json& printed) {
    std::vector<std::string> printedNames, listedNames;
    for (const auto& [name, device] : printed.items())
        printedNames.push_back(name);
    for (const HwmonDevice& d : source.Devices())
        listedNames.push_back(d.name);
    // sensors -j prints the devices in the order libsensors lists them.
    EXPECT_EQ(listedNames, printedNames);
    for (const HwmonDevice& d : source.Devices()) {
        if (printed.contains(d.name)) {
            EXPECT_EQ(ListedInputs(d), PrintedInputs(printed.at(d.name))) << d.name;
        }
    }
}

// Maps every input of every device onto the channels of its kind, as many at a time as
// there are channels, and checks each mapped channel: present, the label `sensors -j`
// keys it by (none where that is the input's own name), the value it prints.
void ExpectEveryInputReadsAsSensorsPrints(HwmonChannelSource& source,
                                          const nlohmann::ordered_json& printed, double tolerance) {
    const ChannelKind kinds[] = {ChannelKind::Volt, ChannelKind::Temp, ChannelKind::Fan};
    std::vector<ListedInput> inputs[3];
    size_t turns = 0;
    for (int k = 0; k < 3; ++k) {
        inputs[k] = InputsOf(source.Devices(), kinds[k]);
        const size_t n = static_cast<size_t>(ChannelCountOf(kinds[k]));
        turns = std::max(turns, (inputs[k].size() + n - 1) / n);
    }
    for (size_t turn = 0; turn < turns; ++turn) {
        HwmonMapping mapping;
        for (int k = 0; k < 3; ++k) {
            const int n = ChannelCountOf(kinds[k]);
            for (int ch = 0; ch < n; ++ch) {
                const size_t i = turn * static_cast<size_t>(n) + static_cast<size_t>(ch);
                if (i < inputs[k].size())
                    MappingSlot(mapping, kinds[k], ch) =
                        inputs[k][i].device + "/" + inputs[k][i].input.name;
            }
        }
        source.Map(mapping);
        ChannelValues values;
        source.StartCycle();
        source.ReadVoltsAndFans(values);
        source.ReadTemps(values);
        for (int k = 0; k < 3; ++k) {
            const int n = ChannelCountOf(kinds[k]);
            for (int ch = 0; ch < n; ++ch) {
                const size_t i = turn * static_cast<size_t>(n) + static_cast<size_t>(ch);
                if (i >= inputs[k].size())
                    continue;
                const ListedInput& in = inputs[k][i];
                SCOPED_TRACE(in.device + "/" + in.input.name + " on " + KindName(kinds[k]) + " " +
                             std::to_string(ch));
                ASSERT_TRUE(source.Has(kinds[k], ch));
                const std::string& label = in.input.label;
                EXPECT_EQ(source.Label(kinds[k], ch), label == in.input.name ? "" : label);
                const double expected =
                    printed.at(in.device).at(label).at(in.input.name + "_input").get<double>();
                // A fan reads in whole rpm.
                EXPECT_NEAR(ValueOf(values, kinds[k], ch), expected,
                            kinds[k] == ChannelKind::Fan ? 0.5 : tolerance);
            }
        }
    }
}

struct TreeCase {
    const char* name;  // the test's name
    HwmonTreeRun run;
    size_t devices;  // as many as the tree holds
    size_t inputs;   // voltage, temperature and fan inputs in all
};

class HwmonTreesTest : public ::testing::TestWithParam<TreeCase> {};

// On each machine the source lists what `sensors -j` prints and reads every input as
// it does, exactly (the drivers' milli-units divided as libsensors divides them).
TEST_P(HwmonTreesTest, TheSourceAgreesWithSensorsJsonOnEveryInput) {
    KELVORA_IN_HWMON_TREE(GetParam().run);
    std::string error;
    const nlohmann::ordered_json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    std::unique_ptr<HwmonChannelSource> source = HwmonChannelSource::Open(error);
    ASSERT_NE(source, nullptr) << error;
    ASSERT_EQ(source->Devices().size(), GetParam().devices);
    size_t inputs = 0;
    for (const HwmonDevice& d : source->Devices())
        inputs += d.inputs.size();
    EXPECT_EQ(inputs, GetParam().inputs);
    ExpectSameDevicesAndInputs(*source, printed);
    ExpectEveryInputReadsAsSensorsPrints(*source, printed, 0.0);
}

const TreeCase kTrees[] = {
    {"RyzenDesktop", {"ryzen-desktop"}, 4, 42},
    {"IntelLaptop", {"intel-laptop"}, 6, 17},
    {"Server", {"server"}, 16, 186},
    {"DiskHotplug", {"disk-hotplug"}, 3, 5},
    {"Empty", {"empty"}, 0, 0},
    // As an ordinary user with no capability, as a desktop session runs the program.
    {"RyzenDesktopAsUser", {"ryzen-desktop", "", true}, 4, 42},
};

INSTANTIATE_TEST_SUITE_P(Trees, HwmonTreesTest, ::testing::ValuesIn(kTrees),
                         [](const ::testing::TestParamInfo<TreeCase>& c) {
                             return std::string(c.param.name);
                         });

// The user case runs as uid 1000 with no capability at all.
TEST(HwmonTreeUser, RunsAsAnOrdinaryUserWithNoCapability) {
    KELVORA_IN_HWMON_TREE({"empty", "", true});
    EXPECT_EQ(getuid(), 1000u);
    EXPECT_EQ(geteuid(), 1000u);
    std::ifstream status("/proc/self/status");
    std::string line, effective;
    while (std::getline(status, line)) {
        if (line.rfind("CapEff:", 0) == 0)
            effective = line.substr(line.find_first_not_of(" \t", 7));
    }
    EXPECT_EQ(effective, "0000000000000000");
}

// A user's configuration holds in the source as in `sensors -j`: its labels name the
// inputs, its `compute` lines scale them, its `ignore` lines hide them.
TEST(HwmonTreeConfiguration, AUsersLabelsComputeAndIgnoreLinesHold) {
    KELVORA_IN_HWMON_TREE({"ryzen-desktop", test::HwmonFixtureFile("ryzen-desktop.conf")});
    std::string error;
    const nlohmann::ordered_json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    std::unique_ptr<HwmonChannelSource> source = HwmonChannelSource::Open(error);
    ASSERT_NE(source, nullptr) << error;
    ExpectSameDevicesAndInputs(*source, printed);
    // sensors -j prints three decimals of a computed value.
    ExpectEveryInputReadsAsSensorsPrints(*source, printed, 0.0005);

    HwmonMapping m;
    m.volt[0] = "nct6796-isa-0290/in0";    // labelled "Vcore"
    m.volt[5] = "nct6796-isa-0290/in4";    // "+12V", computed as @ * 12
    m.volt[6] = "nct6796-isa-0290/in6";    // ignored
    m.temp[1] = "k10temp-pci-00c3/temp2";  // Tdie, ignored
    m.temp[0] = "nct6796-isa-0290/temp2";  // CPUTIN, labelled "CPU Socket"
    m.fan[2] = "nct6796-isa-0290/fan3";    // ignored
    source->Map(m);
    ChannelValues values;
    source->ReadVoltsAndFans(values);
    source->ReadTemps(values);
    EXPECT_EQ(source->Label(ChannelKind::Volt, 0), "Vcore");
    EXPECT_EQ(source->Label(ChannelKind::Volt, 5), "+12V");
    EXPECT_NEAR(values.volt[5], 1.024 * 12, 1e-9);
    EXPECT_EQ(source->Label(ChannelKind::Temp, 0), "CPU Socket");
    EXPECT_FALSE(source->Has(ChannelKind::Volt, 6));
    EXPECT_FALSE(source->Has(ChannelKind::Temp, 1));
    EXPECT_FALSE(source->Has(ChannelKind::Fan, 2));
}

bool Lists(const HwmonChannelSource& source, const std::string& device) {
    const std::vector<HwmonDevice>& d = source.Devices();
    return std::any_of(d.begin(), d.end(), [&](const HwmonDevice& x) { return x.name == device; });
}

// The tree changes while the test runs: the disk goes (its hwmon2 with it) and comes
// back as hwmon3, under the same libsensors name.
TEST(HwmonTreeChanges, ADeviceGoesAndComesBackUnderAnotherNumber) {
    KELVORA_IN_HWMON_TREE({"disk-hotplug"});
    const std::filesystem::path klass = std::getenv("KELVORA_HWMON_CLASS");
    const std::string disk = "drivetemp-scsi-0-0";
    std::string error;
    std::unique_ptr<HwmonChannelSource> source = HwmonChannelSource::Open(error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_TRUE(Lists(*source, disk));
    source.reset();

    ASSERT_TRUE(test::RemoveHwmonDevice("hwmon2", error)) << error;
    EXPECT_FALSE(std::filesystem::exists(klass / "hwmon2"));
    nlohmann::ordered_json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    EXPECT_FALSE(printed.contains(disk));
    source = HwmonChannelSource::Open(error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_FALSE(Lists(*source, disk));
    EXPECT_EQ(source->Devices().size(), 2u);
    source.reset();

    ASSERT_TRUE(test::AddHwmonTree("disk-hotplug-return", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(klass / "hwmon3"));
    printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    source = HwmonChannelSource::Open(error);
    ASSERT_NE(source, nullptr) << error;
    ASSERT_TRUE(Lists(*source, disk));
    ExpectSameDevicesAndInputs(*source, printed);
    ExpectEveryInputReadsAsSensorsPrints(*source, printed, 0.0);
    EXPECT_DOUBLE_EQ(printed.at(disk).at("temp1").at("temp1_input").get<double>(), 37.0);
}

// The tool refuses what the kernel would never show: a second hwmonN of one number,
// a device that is not there to take away.
TEST(HwmonTreeChanges, TheToolRefusesANumberTakenAndADeviceNotThere) {
    KELVORA_IN_HWMON_TREE({"disk-hotplug"});
    std::string error;
    EXPECT_FALSE(test::AddHwmonTree("disk-hotplug", error));
    EXPECT_NE(error.find("hwmon0 is there already"), std::string::npos) << error;
    EXPECT_FALSE(test::RemoveHwmonDevice("hwmon7", error));
    EXPECT_NE(error.find("no hwmon7"), std::string::npos) << error;
}

}  // namespace
}  // namespace kelvora::linux_platform
