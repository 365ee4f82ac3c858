#pragma once
// Qt plugins planted by another user (tests/fixtures/planted_plugin) in a directory
// for QT_PLUGIN_PATH: an image format plugin that claims PNG, which Qt maps as soon
// as the program writes a PNG picture, and an input plugin that
// QT_QPA_GENERIC_PLUGINS=kelvoraplanted has Qt map at its start. When the test runs
// as root, the directory and the plugins belong to that other user.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/other_user.h"
#include "support/temp_dir.h"

namespace kelvora::test {

// What either plugin says on stderr once the dynamic loader has mapped it.
inline constexpr char kPlantedPluginLoaded[] = "kelvora-test: the planted plugin is loaded";

class PlantedPlugins {
  public:
    PlantedPlugins() {
        Plant("imageformats", KELVORA_PLANTED_IMAGE_PLUGIN);
        Plant("generic", KELVORA_PLANTED_PLUGIN);
        Own(dir_.path());
    }

    const std::string& Directory() const { return dir_.path(); }

  private:
    void Plant(const std::string& kind, const char* plugin) {
        const std::string folder = dir_.File(kind);
        std::filesystem::create_directory(folder);
        const std::string file = folder + "/libkelvoraplanted.so";
        std::filesystem::copy_file(plugin, file);
        Own(folder);
        Own(file);
    }
    static void Own(const std::string& path) {
        ::chmod(path.c_str(), 0755);
        if (IsRoot())
            GiveToOtherUser(path);
    }

    TempDir dir_;
};

}  // namespace kelvora::test
