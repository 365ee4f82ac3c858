// The desktop front end run as root on a simulated board (tests, CI, `sudo -E
// kelvora --render`) loads no plugin from a directory that the environment names:
// QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH are dropped before Qt starts, in
// the kelvora program and in kelvora-qt run by itself. Another user keeps them, with
// their own rights: the same runs as that user load the plugins, which shows the
// plugins are real and would be seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/other_user.h"
#include "support/planted_plugin.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

struct PlantCase {
    const char* name;
    std::vector<std::string> env;  // with DIR for the planted directory
    // What a run that takes the variables shows on stderr: the plugin's line, or Qt's
    // own (QT_DEBUG_PLUGINS) naming the directory it searches.
    bool pluginSays;
};

std::vector<std::string> WithDirectory(std::vector<std::string> env, const std::string& dir) {
    for (std::string& e : env) {
        const size_t at = e.find("DIR");
        if (at != std::string::npos)
            e.replace(at, 3, dir);
    }
    return env;
}

// A --render run of `program` as root (or, with `asOther`, as the other user): its
// stderr, after checking that it drew its pictures.
std::string RenderStderr(const std::string& program, const std::vector<std::string>& planted,
                         bool asOther) {
    test::TempDir home;
    if (asOther) {
        EXPECT_TRUE(test::GiveToOtherUser(home.path()));
    }
    std::vector<std::string> env = {"HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(),
                                    "KELVORA_LOCK_DIR=" + home.path(), "DISPLAY",
                                    "WAYLAND_DISPLAY"};
    env.insert(env.end(), planted.begin(), planted.end());
    const std::string pictures = home.File("pictures");
    const test::ProgramRun run =
        test::RunProgramFile(program, {"--render", pictures, "--registry", home.File("r.reg")}, env,
                             home.path(), asOther);
    EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
    EXPECT_TRUE(std::filesystem::exists(pictures + "/tray-icon.png")) << program << ": " << run.err;
    return run.err;
}

const PlantCase kCases[] = {
    // Qt maps an image format plugin that claims PNG as soon as a PNG is written.
    {"QT_PLUGIN_PATH", {"QT_PLUGIN_PATH=DIR"}, true},
    // An input plugin that the environment names as well.
    {"QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS",
     {"QT_PLUGIN_PATH=DIR", "QT_QPA_GENERIC_PLUGINS=kelvoraplanted"},
     true},
    // The platform plugin's directory, which Qt searches for every kind of plugin.
    {"QT_QPA_PLATFORM_PLUGIN_PATH",
     {"QT_QPA_PLATFORM_PLUGIN_PATH=DIR", "QT_DEBUG_PLUGINS=1"},
     false},
    {"QT_PLUGIN_PATH searched", {"QT_PLUGIN_PATH=DIR", "QT_DEBUG_PLUGINS=1"}, false},
};

TEST(PlantedPlugin, ARootRunOfTheDesktopNeverLoadsAPluginTheEnvironmentNames) {
    const test::PlantedPlugins plugins;
    const std::string dir = plugins.Directory();
    const bool root = test::IsRoot();
    for (const PlantCase& c : kCases) {
        const std::vector<std::string> env = WithDirectory(c.env, dir);
        const std::string seen = c.pluginSays ? test::kPlantedPluginLoaded : dir;
        for (const char* program : {KELVORA_BINARY, KELVORA_DESKTOP_BINARY}) {
            const std::string err = RenderStderr(program, env, false);
            // The variables are dropped for root alone: a user's own run keeps them.
            EXPECT_EQ(err.find(seen) == std::string::npos, root)
                << c.name << ", " << program << (root ? " as root" : " as a user") << ":\n"
                << err;
            if (!root)
                continue;
            const std::string other = RenderStderr(program, env, true);
            EXPECT_NE(other.find(seen), std::string::npos)
                << c.name << ", " << program << " as another user:\n"
                << other;
        }
    }
}

}  // namespace
}  // namespace kelvora
