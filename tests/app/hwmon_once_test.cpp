// The built program's `--hwmon --once --json` on the fake desktop and laptop: each of the
// sixteen channels, mapped with --hwmon-map, shows the value `sensors -j` prints for its
// input on the same tree; a channel mapped to nothing, or to an input the machine does
// not have, is absent.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/hwmon_tree.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

// A channel ("volt0", "temp3", "fan1" as --hwmon-map names them) and the input that
// feeds it: "CHIP/INPUT", or empty for none. `label` is the feature's key in
// `sensors -j`; an input the tree lacks has none.
struct MappedChannel {
    std::string channel;
    std::string input;
    std::string label;
};

struct MachineCase {
    const char* name;
    const char* tree;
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

TEST_P(HwmonOnceTest, EveryMappedChannelShowsWhatSensorsJsonPrints) {
    KELVORA_IN_HWMON_TREE({GetParam().tree});
    std::string error;
    const nlohmann::ordered_json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    test::TempDir home, work;
    std::vector<std::string> args = {"--hwmon", "--registry", home.File("hwmon.reg")};
    for (const MappedChannel& c : GetParam().channels)
        args.insert(args.end(), {"--hwmon-map", c.channel + "=" + c.input});
    args.insert(args.end(), {"--once", "--json"});
    const test::ProgramRun run = test::RunKelvora(
        args,
        {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(),
         "XDG_CONFIG_HOME=" + home.path() + "/config"},
        work.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json once = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(once.is_discarded()) << run.out;
    for (const MappedChannel& c : GetParam().channels) {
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
        // A fan shows whole rpm.
        EXPECT_NEAR(Value(record), expected, c.channel.rfind("fan", 0) == 0 ? 0.5 : 1e-9);
    }
}

// A machine with no hwmon device: one line on stderr, exit code 1, nothing on stdout.
TEST(HwmonOnceEmpty, AMachineWithNoHwmonDeviceIsOneLineAndExitCodeOne) {
    KELVORA_IN_HWMON_TREE({"empty"});
    test::TempDir home, work;
    const test::ProgramRun run = test::RunKelvora(
        {"--hwmon", "--registry", home.File("hwmon.reg"), "--once", "--json"},
        {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(),
         "XDG_CONFIG_HOME=" + home.path() + "/config"},
        work.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("no hwmon device"), std::string::npos) << run.err;
}

const MachineCase kMachines[] = {
    {"RyzenDesktop",
     "ryzen-desktop",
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
     "intel-laptop",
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
};

INSTANTIATE_TEST_SUITE_P(Machines, HwmonOnceTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<MachineCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace kelvora
