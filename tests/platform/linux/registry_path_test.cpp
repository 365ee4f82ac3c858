/*
 * Checks the choice of registry file for the machine, for a simulated board and for the kernel's
 * sensors. Each test walks a table of cases, turns the case's map into a getenv-like lookup, and
 * passes it with a root flag and a passwd home to the function under test. The tests themselves
 * take nothing from the real environment or user. The tables fix one order of precedence: an
 * explicit KELVORA_REGISTRY, then root's directory, then the user's configuration directory.
 */
#include "platform/linux/registry_path.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelvora {
namespace {

using namespace linux_platform;

TEST(RegistryPath, ChosenFromTheEnvironmentAndTheUser) {
    const struct {
        const char* what;
        std::map<std::string, std::string> env;
        bool root;
        const char* path;
    } cases[] = {
        {"explicit file",
         {{"KELVORA_REGISTRY", "/x/r.reg"}, {"HOME", "/home/u"}},
         false,
         "/x/r.reg"},
        {"explicit file for root too", {{"KELVORA_REGISTRY", "r.reg"}}, true, "r.reg"},
        {"root",
         {{"HOME", "/root"}, {"XDG_CONFIG_HOME", "/root/.cfg"}},
         true,
         "/var/lib/kelvora/registry.reg"},
        {"XDG config home",
         {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}},
         false,
         "/cfg/kelvora/registry.reg"},
        {"relative XDG config home is ignored",
         {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}},
         false,
         "/home/u/.config/kelvora/registry.reg"},
        {"empty values count as unset",
         {{"KELVORA_REGISTRY", ""}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}},
         false,
         "/h/.config/kelvora/registry.reg"},
        {"no HOME: the passwd entry", {}, false, "/pw/.config/kelvora/registry.reg"},
    };
    for (const auto& c : cases) {
        // Like getenv, an absent name gives null while a name set to "" gives a pointer to an
        // empty string, so the cases cover both. The pointer refers into the case's own map, which
        // outlives the call.
        const auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // "/pw" appears in no case's environment, so an expected path that starts with it shows
        // that the passwd home was used.
        EXPECT_EQ(RegistryPathFrom(env, c.root, "/pw"), c.path) << c.what;
    }
    // With no variable and no passwd home the answer is an empty path, not a relative one such as
    // ".config/kelvora/registry.reg".
    EXPECT_EQ(RegistryPathFrom([](const char*) { return nullptr; }, false, ""), "");
}

// A simulated board keeps a file of its own beside the real machine's.
TEST(RegistryPath, ASimulatedBoardHasAFileOfItsOwn) {
    const struct {
        const char* what;
        std::map<std::string, std::string> env;
        bool root;
        const char* board;
        const char* path;
    } cases[] = {
        {"user", {{"XDG_CONFIG_HOME", "/cfg"}}, false, "demo", "/cfg/kelvora/boards/demo.reg"},
        {"user without XDG",
         {{"HOME", "/home/u"}},
         false,
         "k6",
         "/home/u/.config/kelvora/boards/k6.reg"},
        {"root", {{"HOME", "/root"}}, true, "demo", "/var/lib/kelvora/boards/demo.reg"},
        {"explicit file", {{"KELVORA_REGISTRY", "/x/r.reg"}}, false, "demo", "/x/r.reg"},
        {"no place", {}, false, "demo", ""},
    };
    for (const auto& c : cases) {
        const auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // The passwd home is empty here, so the case without variables has nothing to fall back on
        // and must give "". An explicit file is taken as it stands: the board name "demo" does not
        // alter "/x/r.reg".
        EXPECT_EQ(BoardRegistryPathFrom(env, c.root, "", c.board), c.path) << c.what;
    }
}

}  // namespace
}  // namespace kelvora

namespace kelvora::linux_platform {
namespace {

// The kernel's sensors keep their settings beside the machine's, never in them.
TEST(RegistryPath, HwmonSettingsLiveInAFileOfTheirOwn) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        bool root;
        const char* path;
    } cases[] = {
        {"user", {{"XDG_CONFIG_HOME", "/cfg"}}, false, "/cfg/kelvora/hwmon.reg"},
        {"user without XDG", {{"HOME", "/home/u"}}, false, "/home/u/.config/kelvora/hwmon.reg"},
        {"root", {{"XDG_CONFIG_HOME", "/cfg"}}, true, "/var/lib/kelvora/hwmon.reg"},
        {"explicit file", {{"KELVORA_REGISTRY", "/x/r.reg"}}, false, "/x/r.reg"},
        {"no place", {}, false, ""},
    };
    for (const auto& c : cases) {
        const auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // The root case sets XDG_CONFIG_HOME to "/cfg" and still expects /var/lib/kelvora, so the
        // root flag outranks that variable here too.
        EXPECT_EQ(HwmonRegistryPathFrom(env, c.root, ""), c.path) << c.what;
    }
}

}  // namespace
}  // namespace kelvora::linux_platform
