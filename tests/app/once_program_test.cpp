// The built program's `--once --json` with a registry file: the values come from the
// file where it has them, and the run leaves every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/private_home.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

// Runs the built program as a process of its own, with a private home, a separate work directory
// and a German locale, and parses what it prints. One test starts from a copy of the prepared
// registry, the other names a registry file that is not there. Both then look at the disk to see
// that the run changed or created nothing.
const std::string kBoard = std::string(KELVORA_TEST_DIR) + "/boards/readings/w83782d_pinned.json";
const std::string kPrepared = std::string(KELVORA_TEST_DIR) + "/fixtures/readings/prepared.reg";

// Binary mode keeps line ends as they are, so the comparison before and after the run is byte for
// byte.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

test::ProgramRun Once(const test::TempDir& home, const test::TempDir& work,
                      const std::string& registry) {
    return test::RunKelvora(
        {"--board", kBoard, "--registry", registry, "--once", "--json"},
        test::PrivateHomeEnv(home.path(), {"LANG=de_DE.UTF-8", "LC_ALL=", "LC_MESSAGES="}),
        work.path());
}

TEST(OnceProgram, PreparedRegistryFileIsReadAndLeftAlone) {
    test::TempDir home, work;
    const std::string registry = home.File("registry.reg");
    // The run gets a copy, so the shared fixture stays out of its reach.
    std::filesystem::copy_file(kPrepared, registry);
    const std::string before = Slurp(registry);
    const test::ProgramRun run = Once(home, work, registry);
    // Checked before parsing, so a failed start shows the program's error output and not a JSON
    // exception.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["chip"]["name"], "W83782D");
    // The registry's unit wins over the German locale, which gives "C" in the other test.
    EXPECT_EQ(j["units"], "F");
    EXPECT_EQ(j["voltages"][1]["label"], "Core2");
    EXPECT_EQ(j["voltages"][7]["value"].get<double>(), 36 * -0.05562913907284769);
    EXPECT_EQ(j["voltages"][7]["critical"], true);
    EXPECT_EQ(j["temperatures"][2]["celsius"].get<double>(), 31.0 - 10);
    // This slot stays empty with the defaults; the prepared file is what brings the sensor with
    // source 0x21 into it.
    EXPECT_EQ(j["temperatures"][3]["source"], 0x21);
    EXPECT_EQ(j["temperatures"][3]["celsius"].get<double>(), 29.5);
    EXPECT_EQ(j["temperatures"][3]["display"].get<double>(), 32 - 29.5 * (-1.8));
    EXPECT_EQ(j["fans"][0]["warn_below"], 2100);
    EXPECT_EQ(j["fans"][1]["warn_below"], 3080);
    EXPECT_EQ(Slurp(registry), before);
    EXPECT_EQ(test::FilesBelow(work.path()), std::vector<std::string>{});
}

TEST(OnceProgram, EmptyRegistryUsesTheDefaultsAndCreatesNothing) {
    test::TempDir home, work;
    const std::string registry = home.File("registry.reg");
    const test::ProgramRun run = Once(home, work, registry);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["units"], "C");  // German
    EXPECT_EQ(j["voltages"][1]["label"], "Vtt");
    EXPECT_EQ(j["voltages"][7]["value"].get<double>(),
              36 * 0.0822857142857143 - 4.142857142857143 * 3.6);
    EXPECT_EQ(j["temperatures"][3]["source"], 0);
    // Reading a missing registry must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(registry));
    EXPECT_EQ(test::FilesBelow(work.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace kelvora
