// `kelvora --hwmon --info` on fake machines: the devices libsensors lists, in the Sensors
// field and, with every input and the channels it feeds, in the JSON report; checked
// against `sensors -j` on the same tree.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/hwmon_tree.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using Json = nlohmann::ordered_json;

// The program on the tree, with a registry file of its own (as root, which the test
// is in its namespace, the default is the machine's /var/lib/kelvora/hwmon.reg).
test::ProgramRun Info(const test::TempDir& home, std::vector<std::string> args) {
    args.insert(args.begin(), {"--hwmon", "--registry", home.File("hwmon.reg")});
    args.emplace_back("--info");
    return test::RunKelvora(args, {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.path()},
                            home.path());
}

// An input as `sensors -j` prints it: the feature ("temp2", from its subfeatures'
// names) under its label, kept when it has an input value of a voltage, temperature or
// fan.
struct PrintedInput {
    std::string name, label, kind;
    bool operator==(const PrintedInput&) const = default;
};

std::string KindOfFeature(const std::string& feature) {
    for (const char* kind : {"in", "temp", "fan"}) {
        const std::string k = kind;
        if (feature.rfind(k, 0) == 0 && feature.size() > k.size() &&
            std::isdigit(static_cast<unsigned char>(feature[k.size()])) != 0)
            return k == "in" ? "volt" : k;
    }
    return {};
}

std::vector<PrintedInput> InputsPrinted(const Json& device) {
    std::vector<PrintedInput> inputs;
    for (const auto& [label, feature] : device.items()) {
        if (!feature.is_object())
            continue;  // "Adapter"
        for (const auto& [sub, value] : feature.items()) {
            const size_t underscore = sub.find('_');
            if (underscore == std::string::npos || sub.substr(underscore) != "_input")
                continue;
            const std::string name = sub.substr(0, underscore);
            const std::string kind = KindOfFeature(name);
            if (!kind.empty())
                inputs.push_back({name, label, kind});
        }
    }
    return inputs;
}

std::vector<PrintedInput> InputsListed(const Json& device) {
    std::vector<PrintedInput> inputs;
    for (const Json& in : device["inputs"])
        inputs.push_back({in["name"], in["label"], in["kind"]});
    return inputs;
}

// Every device `sensors -j` prints, in its order, with every voltage, temperature and
// fan input and its label; the Sensors field names them in that order; the channels
// given on the command line feed the inputs named, and no channel feeds two inputs.
TEST(HwmonInfo, JsonListsEveryDeviceWithItsInputsAndTheChannelsTheyFeed) {
    KELVORA_IN_HWMON_TREE({"ryzen-desktop"});
    std::string error;
    const Json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    test::TempDir home;
    const test::ProgramRun run =
        Info(home, {"--hwmon-map", "temp1=k10temp-pci-00c3/temp2", "--hwmon-map",
                    "volt0=nct6796-isa-0290/in0", "--hwmon-map", "fan2=", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json j = Json::parse(run.out);
    const Json& devices = j["detected"]["devices"];
    ASSERT_EQ(devices.size(), printed.size()) << run.out;
    std::string names;
    size_t i = 0;
    for (const auto& [name, device] : printed.items()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(devices[i]["name"], name);
        EXPECT_EQ(InputsListed(devices[i]), InputsPrinted(device));
        names += (names.empty() ? "" : ", ") + name;
        ++i;
    }
    EXPECT_EQ(j["sensors"], names + "\n");
    std::map<std::string, std::string> fed;  // channel: "DEVICE/INPUT"
    for (const Json& device : devices) {
        for (const Json& in : device["inputs"]) {
            for (const Json& c : in["channels"]) {
                const std::string channel = c.get<std::string>();
                const std::string input =
                    device["name"].get<std::string>() + "/" + in["name"].get<std::string>();
                EXPECT_TRUE(fed.emplace(channel, input).second)
                    << channel << " feeds " << fed[channel] << " and " << input;
                EXPECT_EQ(channel.rfind(in["kind"].get<std::string>(), 0), 0u)
                    << channel << " is fed by the " << in["kind"] << " " << input;
            }
        }
    }
    EXPECT_EQ(fed["temp1"], "k10temp-pci-00c3/temp2");
    EXPECT_EQ(fed["volt0"], "nct6796-isa-0290/in0");
    EXPECT_EQ(fed.count("fan2"), 0u) << "unmapped by the command line";
}

// The text form names the devices, in libsensors' order, in the Sensors line.
TEST(HwmonInfo, TheSensorsLineNamesTheDevices) {
    KELVORA_IN_HWMON_TREE({"intel-laptop"});
    std::string error;
    const Json printed = test::SensorsJson(error);
    ASSERT_FALSE(printed.is_null()) << error;
    std::string names;
    for (const auto& [name, device] : printed.items())
        names += (names.empty() ? "" : ", ") + name;
    test::TempDir home;
    const test::ProgramRun run = Info(home, {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\n  Sensors  " + names + "\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace kelvora
