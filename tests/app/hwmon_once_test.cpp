// The built program's `--hwmon --once --json` on the fake desktop and laptop: each of the
// sixteen channels shows the value `sensors -j` prints for its input on the same tree,
// whether --hwmon-map gives the inputs or a first start chooses them (with and without
// a user's configuration); a channel mapped to nothing, or to an input the machine does
// not have, is absent.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/channel_source.h"
#include "support/hwmon_tree.h"
#include "support/private_home.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

// A channel ("volt0", "temp3", "fan1" as --hwmon-map names them) and the input that
// feeds it: "CHIP/INPUT", or empty for none. `label` is the feature's key in
// `sensors -j`; an input the tree lacks has none, and its channel is absent.
struct MappedChannel {
    std::string channel;
    std::string input;
    std::string label;
};

struct MachineCase {
    const char* name;
    test::HwmonTreeRun run;
    // true: each channel below is given with --hwmon-map; false: a first start chooses
    // them, and the fans are the first three fan inputs in the order libsensors (and
    // `sensors -j`) lists devices and inputs.
    bool mapped;
    std::vector<MappedChannel> channels;
};

class HwmonOnceTest : public ::testing::TestWithParam<MachineCase> {};

// The JSON record of a channel: its array and index.
const nlohmann::json& Record(const nlohmann::json& once, const std::string& channel) {
    static const std::pair<const char*, const char*> kArrays[] = {
        {"volt", "voltages"}, {"temp", "temperatures"}, {"fan", "fans"}};
    for (const auto& [prefix, array] : kArrays) {
        const std::string p = prefix;
        if (channel.rfind(p, 0) == 0)
            return once.at(array).at(std::stoul(channel.substr(p.size())));
    }
    return once.at("none");
}

// A voltage says whether it is absent, a fan whether it is present; a temperature the
// machine lacks is not checked.
bool Present(const nlohmann::json& record) {
    if (record.contains("absent"))
        return !record.at("absent").get<bool>();
    if (record.contains("present"))
        return record.at("present").get<bool>();
    return record.at("checked").get<bool>();
}

double Value(const nlohmann::json& record) {
    for (const char* key : {"value", "celsius", "rpm"}) {
        if (record.contains(key))
            return record.at(key).get<double>();
    }
    return -1e9;
}

// The first three fan inputs `sensors -j` prints, on fan0..fan2.
std::vector<MappedChannel> FirstFans(const nlohmann::ordered_json& printed) {
    std::vector<MappedChannel> fans;
    for (const auto& [chip, device] : printed.items()) {
        for (const auto& [label, feature] : device.items()) {
            if (!feature.is_object() || fans.size() == kFanChannelCount)
                continue;
            for (const auto& [attribute, value] : feature.items()) {
                if (attribute.rfind("fan", 0) == 0 && attribute.ends_with("_input")) {
                    const std::string input = attribute.substr(0, attribute.size() - 6);
                    fans.push_back(
                        {"fan" + std::to_string(fans.size()), chip + "/" + input, label});
                }
            }
        }
    }
    for (size_t ch = fans.size(); ch < kFanChannelCount; ++ch)
        fans.push_back({"fan" + std::to_string(ch), "", ""});
    return fans;
}

TEST_P(HwmonOnceTest, EveryChannelShowsWhatSensorsJsonPrintsForItsInput) {
    KELVORA_IN_HWMON_TREE(GetParam().run);
    std::string error;
    const nlohmann::ordered_json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    std::vector<MappedChannel> channels = GetParam().channels;
    test::TempDir home, work;
    std::vector<std::string> args = {"--hwmon", "--registry", home.File("hwmon.reg")};
    if (GetParam().mapped) {
        for (const MappedChannel& c : channels)
            args.insert(args.end(), {"--hwmon-map", c.channel + "=" + c.input});
    } else {
        const std::vector<MappedChannel> fans = FirstFans(printed);
        channels.insert(channels.end(), fans.begin(), fans.end());
    }
    args.insert(args.end(), {"--once", "--json"});
    const test::ProgramRun run =
        test::RunKelvora(args, test::PrivateHomeEnv(home.path()), work.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json once = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(once.is_discarded()) << run.out;
    for (const MappedChannel& c : channels) {
        SCOPED_TRACE(c.channel + "=" + c.input);
        const nlohmann::json& record = Record(once, c.channel);
        if (c.label.empty()) {
            EXPECT_FALSE(Present(record));
            continue;
        }
        ASSERT_TRUE(Present(record));
        const std::string chip = c.input.substr(0, c.input.rfind('/'));
        const std::string input = c.input.substr(c.input.rfind('/') + 1);
        const double expected = printed.at(chip).at(c.label).at(input + "_input").get<double>();
        // A fan shows whole rpm; sensors prints three decimals of a computed value.
        EXPECT_NEAR(Value(record), expected, c.channel.rfind("fan", 0) == 0 ? 0.5 : 0.0005);
    }
}

// A machine with no hwmon device: one line on stderr, exit code 1, nothing on stdout.
TEST(HwmonOnceEmpty, AMachineWithNoHwmonDeviceIsOneLineAndExitCodeOne) {
    KELVORA_IN_HWMON_TREE({"empty"});
    test::TempDir home, work;
    const test::ProgramRun run =
        test::RunKelvora({"--hwmon", "--registry", home.File("hwmon.reg"), "--once", "--json"},
                         test::PrivateHomeEnv(home.path()), work.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("no hwmon device"), std::string::npos) << run.err;
}

// Voltages the defaults leave unmapped: no input of the machine carries a rail's label.
const std::vector<MappedChannel> kNoVoltage = {
    {"volt0", "", ""}, {"volt1", "", ""}, {"volt2", "", ""}, {"volt3", "", ""}, {"volt4", "", ""},
    {"volt5", "", ""}, {"volt6", "", ""}, {"volt7", "", ""}, {"volt8", "", ""},
};

std::vector<MappedChannel> Joined(std::vector<MappedChannel> a,
                                  const std::vector<MappedChannel>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const MachineCase kMachines[] = {
    {"RyzenDesktop",
     {"ryzen-desktop"},
     true,
     {
         {"volt0", "nct6796-isa-0290/in0", "in0"},
         {"volt1", "nct6796-isa-0290/in1", "in1"},
         {"volt2", "nct6796-isa-0290/in7", "in7"},
         {"volt3", "nct6796-isa-0290/in3", "in3"},
         {"volt4", "nct6796-isa-0290/in4", "in4"},
         {"volt5", "nct6796-isa-0290/in5", "in5"},
         {"volt6", "nct6796-isa-0290/in15", ""},  // the chip has fifteen inputs
         {"volt7", "nct6796-isa-0290/in13", "in13"},
         {"volt8", "amdgpu-pci-0300/in0", "vddgfx"},
         {"temp0", "nct6796-isa-0290/temp1", "SYSTIN"},
         {"temp1", "k10temp-pci-00c3/temp2", "Tdie"},
         {"temp2", "amdgpu-pci-0300/temp1", "edge"},
         {"temp3", "nvme-pci-0100/temp1", "Composite"},
         {"fan0", "nct6796-isa-0290/fan2", "fan2"},
         {"fan1", "nct6796-isa-0290/fan4", "fan4"},
         {"fan2", "amdgpu-pci-0300/fan1", "fan1"},
     }},
    {"IntelLaptop",
     {"intel-laptop"},
     true,
     {
         {"volt0", "BAT0-acpi-0/in0", "in0"},
         {"volt1", "", ""},
         {"volt5", "thinkpad-isa-0000/in0", ""},  // the ThinkPad's EC has no voltage
         {"temp0", "acpitz-acpi-0/temp1", "temp1"},
         {"temp1", "coretemp-isa-0000/temp1", "Package id 0"},
         {"temp2", "thinkpad-isa-0000/temp1", "CPU"},
         {"temp3", "nvme-pci-0400/temp1", "Composite"},
         {"fan0", "thinkpad-isa-0000/fan1", "fan1"},
         {"fan1", "", ""},
         {"fan2", "coretemp-isa-0000/fan1", ""},
     }},
    // A first start on each machine: the board's SYSTIN, the CPU's die temperature, the
    // graphics card's edge and the disk's composite temperature.
    {"RyzenDesktopDefaults",
     {"ryzen-desktop"},
     false,
     Joined(kNoVoltage,
            {
                {"temp0", "nct6796-isa-0290/temp1", "SYSTIN"},
                {"temp1", "k10temp-pci-00c3/temp2", "Tdie"},
                {"temp2", "amdgpu-pci-0300/temp1", "edge"},
                {"temp3", "nvme-pci-0100/temp1", "Composite"},
            })},
    // The user's configuration names the core and the 12-volt rail (scaled by its
    // `compute` line) and hides Tdie: the CPU falls back to Tctl.
    {"RyzenDesktopDefaultsWithAUsersConfiguration",
     {"ryzen-desktop", test::HwmonFixtureFile("ryzen-desktop.conf")},
     false,
     {
         {"volt0", "nct6796-isa-0290/in0", "Vcore"},
         {"volt1", "", ""},
         {"volt3", "", ""},
         {"volt5", "nct6796-isa-0290/in4", "+12V"},
         {"temp0", "nct6796-isa-0290/temp1", "SYSTIN"},
         {"temp1", "k10temp-pci-00c3/temp1", "Tctl"},
         {"temp2", "amdgpu-pci-0300/temp1", "edge"},
         {"temp3", "nvme-pci-0100/temp1", "Composite"},
     }},
    // No Super-I/O: the ACPI zone is the board's; the package is the CPU; no graphics
    // card; the ThinkPad's one fan.
    {"IntelLaptopDefaults",
     {"intel-laptop"},
     false,
     Joined(kNoVoltage,
            {
                {"temp0", "acpitz-acpi-0/temp1", "temp1"},
                {"temp1", "coretemp-isa-0000/temp1", "Package id 0"},
                {"temp2", "", ""},
                {"temp3", "nvme-pci-0400/temp1", "Composite"},
            })},
};

INSTANTIATE_TEST_SUITE_P(Machines, HwmonOnceTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<MachineCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace kelvora
