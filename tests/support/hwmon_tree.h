#pragma once
// Tests on a fake machine's hwmon devices: the current test runs again, alone, in a
// copy of the test program started by tests/support/hwmon-tree inside a private user
// and mount namespace, with the tree of a fixture (tests/fixtures/hwmon/NAME.tree)
// over /sys/class/hwmon and a fixed libsensors configuration.
//
//   TEST(HwmonSomething, ReadsTheDesktop) {
//       KELVORA_IN_HWMON_TREE({"ryzen-desktop"});
//       ... what runs on the tree ...
//   }
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace kelvora::test {

struct HwmonTreeRun {
    // NOLINTNEXTLINE(google-explicit-constructor): {"ryzen-desktop"} reads as a tree
    HwmonTreeRun(std::string tree_, std::string config_ = {}, bool asUser_ = false)
        : tree(std::move(tree_)), config(std::move(config_)), asUser(asUser_) {}
    std::string tree;    // a fixture's name ("ryzen-desktop") or a tree file's path
    std::string config;  // a libsensors configuration file's path; empty: an empty one
    bool asUser;         // as uid 1000 with no capabilities
};

// The tool and a fixture's tree file (a path is kept as it is).
std::string HwmonTreeTool();
std::string HwmonTreeFile(const std::string& nameOrPath);
// A fixture file beside the trees: tests/fixtures/hwmon/NAME.
std::string HwmonFixtureFile(const std::string& name);

// True in the copy of the test program that runs the current test on its tree.
bool InsideHwmonTree();

// Runs the current test again on its tree and reports what that run reported: a
// failure with its output, a skip. Skips (in CI, fails) when the machine gives no
// private user and mount namespace.
void RunTestInHwmonTree(const HwmonTreeRun& run);

// Inside: takes hwmonN away as an unloaded driver or an unplugged device does, and
// adds a tree file's devices under the numbers it gives them; false, with the tool's
// message in `error`, when the tool refuses.
bool RemoveHwmonDevice(const std::string& hwmon, std::string& error);
bool AddHwmonTree(const std::string& nameOrPath, std::string& error);

// What `command` (run by the shell) prints on stdout; its exit status in `status`.
std::string CommandOutput(const std::string& command, int& status);

// `sensors -j` on the machine (the tree, inside), its devices and features in the
// order it prints them; null, with the reason in `error`, when it fails or prints
// something other than JSON.
nlohmann::ordered_json SensorsJson(std::string& error);

}  // namespace kelvora::test

// Outside the tree: runs the current test on the tree `...` (an HwmonTreeRun) and
// returns from the test body. Inside: nothing, the test goes on.
#define KELVORA_IN_HWMON_TREE(...)                            \
    do {                                                      \
        if (!::kelvora::test::InsideHwmonTree()) {            \
            ::kelvora::test::RunTestInHwmonTree(__VA_ARGS__); \
            return;                                           \
        }                                                     \
    } while (false)
