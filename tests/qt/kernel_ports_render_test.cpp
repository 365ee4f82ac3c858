// The Info page as `--render` pictures it on the demo board whose kernel holds its SMBus
// host and its chip (KELVORA_KERNEL_ROOT): what was used, and only that.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using Json = nlohmann::json;

// One run of the program and the exact text it must leave on the Info page; trailing spaces and
// newlines count, since the strings are compared whole.
struct Case {
    std::string name;
    bool force;
    std::string smbus;    // control 1052
    std::string sensors;  // control 1053
};

class KernelPortsRender : public ::testing::TestWithParam<Case> {};

TEST_P(KernelPortsRender, TheInfoPageShowsWhatWasUsed) {
    const Case& c = GetParam();
    test::TempDir home, work;
    test::WriteText(home.File("steps.json"), R"([{"command": 40022}, {"page": 7}])");
    std::vector<std::string> args = {"--registry",     home.File("r.reg"), "--render",
                                     work.File("out"), "--actions",        home.File("steps.json")};
    // This flag is the only input that differs between the cases; the kernel tree and the replayed
    // steps are the same.
    if (c.force)
        args.emplace_back("--force-ports");
    const test::ProgramRun run = test::RunKelvora(
        args,
        {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(),
         "DISPLAY=",
         "KELVORA_KERNEL_ROOT=" + std::string(KELVORA_TEST_DIR) + "/fixtures/kernel/piix4-w83781d"},
        work.path());
    // Stops the case here on a failed run, because the page read below may then not exist.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The two held ranges, each told once.
    EXPECT_EQ(test::RunningKelvora::Count(run.err, "the kernel's driver piix4_smbus"), 1)
        << run.err;
    // Expected with and without the flag: forcing changes what is used, not how often a held range
    // is reported.
    EXPECT_EQ(test::RunningKelvora::Count(run.err, "the kernel's driver w83781d"), 1) << run.err;
    const Json page = Json::parse(test::ReadText(work.File("out/sheet-7.json")));
    // "-" matches no expected text, so a page without one of these controls fails instead of
    // passing for "None".
    std::string smbus = "-", sensors = "-";
    for (const Json& control : page["controls"]) {
        if (control["id"] == 1052)
            smbus = control["text"];
        if (control["id"] == 1053)
            sensors = control["text"];
    }
    EXPECT_EQ(smbus, c.smbus);
    EXPECT_EQ(sensors, c.sensors);
}

// The same held devices seen both ways: without the flag both controls read "None", with it the
// SMBus host and two sensor chips are listed, one chip per line.
INSTANTIATE_TEST_SUITE_P(DemoBoard, KernelPortsRender,
                         ::testing::Values(Case{"HeldDevicesAreAbsent", false, "None", "None"},
                                           Case{"ForcedDevicesAreUsed", true,
                                                "Intel 82371EB port 5000h ",
                                                "W83782D ISA port 290h\nLM75 SMBus address 49h\n"}),
                         test::CaseName{});

}  // namespace
}  // namespace kelvora
