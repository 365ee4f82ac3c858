// `kelvora --hwmon --render DIR --actions FILE` on a fake Ryzen desktop: the desktop
// front end on the kernel's sensors is pictured and replayed as on a simulated board,
// the main window showing the sensors' values and the temperature page naming the
// input of each channel.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "support/hwmon_tree.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using Json = nlohmann::json;

const Json& ControlOf(const Json& window, int id) {
    static const Json none;
    for (const Json& c : window["controls"]) {
        if (c["id"] == id)
            return c;
    }
    return none;
}

TEST(HwmonRender, TheMainWindowAndTheTemperaturePageShowTheKernelsSensors) {
    KELVORA_IN_HWMON_TREE({"ryzen-desktop", test::HwmonFixtureFile("ryzen-desktop.conf")});
    test::TempDir home, work;
    test::WriteText(home.File("steps.json"),
                    R"([{"tray": "left-click"}, {"command": 40022}, {"page": 2}])");
    const std::string out = work.File("pictures");
    const test::ProgramRun run = test::RunKelvora(
        {"--hwmon", "--registry", home.File("r.reg"), "--render", out, "--simulate", "6",
         "--actions", home.File("steps.json")},
        {"HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(), "DISPLAY="}, work.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string error;
    const nlohmann::ordered_json sensors = test::SensorsJson(error);
    ASSERT_FALSE(sensors.is_null()) << error;
    const auto printed = [&](const char* chip, const char* label, const char* input) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f",
                      sensors.at(chip).at(label).at(input).get<double>());
        return std::string(text);
    };
    // The main window: the board's temperature and the CPU's (Tctl: the user's
    // configuration hides Tdie) as sensors prints them.
    const Json window = Json::parse(test::ReadText(out + "/main-window.json"));
    EXPECT_TRUE(window["open"].get<bool>());
    EXPECT_EQ(ControlOf(window, 1032)["text"],
              printed("nct6796-isa-0290", "SYSTIN", "temp1_input"));
    EXPECT_EQ(ControlOf(window, 1033)["text"], printed("k10temp-pci-00c3", "Tctl", "temp1_input"));
    // The temperature page: each list names its channel's input and is not changed here.
    const Json page = Json::parse(test::ReadText(out + "/sheet-2.json"));
    EXPECT_EQ(ControlOf(page, 1078)["items"], Json::array({"SYSTIN"}));
    EXPECT_EQ(ControlOf(page, 1079)["items"], Json::array({"Tctl"}));
    EXPECT_FALSE(ControlOf(page, 1079)["enabled"].get<bool>());
}

}  // namespace
}  // namespace kelvora
