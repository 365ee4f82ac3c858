#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/registry_file.h"
#include "platform/read_only_registry.h"
#include "platform/registry_ops.h"
#include "settings/load_settings.h"
#include "settings/settings_fixture.h"
#include "sim/registry_presets.h"
#include "support/memory_registry.h"
#include "support/temp_dir.h"
#include "system.h"

namespace kelvora {
namespace {

using namespace linux_platform;

// Lists directories as well as files, at every depth, so a newly made empty directory also changes
// the set.
std::set<std::string> FilesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        names.insert(e.path().string());
    return names;
}

TEST(PresetRegistry, BoardValuesShowWhereTheStoreLacksThem) {
    // The base store holds one value that a preset also names, so the test can tell which of the
    // two wins.
    test::MemoryRegistry base;
    base.values["VoltLabel1"] = {kRegSz, {'M', 'i', 'n', 'e', 0}};
    base.values["TempUnits"] = {kRegBinary, {'F', 'F'}};  // unreadable as the unit byte
    const std::vector<sim::RegistryPreset> presets = {
        {"MotherboardType", false, 3, "", {}},
        {"VoltLabel1", true, 0, "Board", {}},
        {"TempOffset2", false, 0xFFFFFFF6u, "", {}},
        {"FanLabelText0", true, 0, "Pump", {}},
        {"TempLabel3",
         true,
         0,
         "\xc2\xb0"
         "C \xe2\x82\xac \xe2\x88\x9e",
         {}},  // degree sign, euro, infinity
    };
    sim::PresetRegistry r(base, presets);
    int32_t type = 0, offset = 0;
    char label[6] = "", fan[12] = "";
    // The name is asked for in lower case while the preset spells it MotherboardType: lookup of
    // presets ignores case.
    EXPECT_EQ(ReadDwordValue(r, "motherboardtype", type), 1);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(ReadDwordValue(r, "TempOffset2", offset), 1);
    // The preset's 0xFFFFFFF6 read as a signed 32-bit number is -10.
    EXPECT_EQ(offset, -10);
    EXPECT_EQ(ReadStringValue(r, "VoltLabel1", label, sizeof label), 1);
    EXPECT_STREQ(label, "Mine") << "the stored value hides the preset";
    EXPECT_EQ(ReadStringValue(r, "FanLabelText0", fan, sizeof fan), 1);
    EXPECT_STREQ(fan, "Pump");
    // The preset is UTF-8. The degree sign becomes the single byte 0xB0 and the euro sign 0x80;
    // infinity has no place in code page 1252 and arrives as a question mark.
    EXPECT_EQ(ReadStringValue(r, "TempLabel3", fan, sizeof fan), 1);
    EXPECT_STREQ(fan,
                 "\xb0"
                 "C \x80 ?")
        << "board text arrives in code page 1252";
    EXPECT_TRUE(base.values.count("MotherboardType") == 0) << "presets are not written";

    // Once written, the name exists in the store, so the next read finds CPU there and no longer
    // the preset's Pump. The single write counted below is this one.
    WriteStringValue(r, "FanLabelText0", "CPU");
    EXPECT_EQ(ReadStringValue(r, "FanLabelText0", fan, sizeof fan), 1);
    EXPECT_STREQ(fan, "CPU");
    EXPECT_EQ(base.writes, 1);

    // With an empty store, presets alone are enough for the key to open; with neither there is no
    // key.
    test::MemoryRegistry empty;
    sim::PresetRegistry onlyPresets(empty, presets);
    EXPECT_TRUE(onlyPresets.OpenKey());
    sim::PresetRegistry nothing(empty, {});
    EXPECT_FALSE(nothing.OpenKey());
}

// The one-shot commands load the settings through a read-only view: the values on
// disk are used, and no file or directory is created or changed.
TEST(ReadOnlyRegistry, LoadingSettingsThroughItWritesNoFile) {
    test::TempDir dir;
    const struct {
        const char* what;
        std::string path;
        const char* text;  // null: no file
    } cases[] = {
        {"no file, no directory", dir.File("new/registry.reg"), nullptr},
        {"an existing file", dir.File("registry.reg"),
         "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
         "\"FanNominal0\"=dword:00000bb8\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text != nullptr)
            test::WriteText(c.path, c.text);
        // Taken before the registry objects exist, so anything they or the load create would show
        // as a difference.
        const auto before = FilesIn(dir.path());
        RegistryFile file(c.path);
        ReadOnlyRegistry view(file);
        System sys(Platform{});
        sys.platform.registry = &view;
        test::FillDefaults(sys.settings, 0);
        LoadSettings(sys);
        // The file's dword 0x0bb8 is 3000. Without a file the default 4400 remains, and the second
        // fan, which neither case stores, keeps its default 4500 in both.
        EXPECT_EQ(sys.settings.FanNominal[0], c.text != nullptr ? 3000 : 4400);
        EXPECT_EQ(sys.settings.FanNominal[1], 4500);
        EXPECT_EQ(FilesIn(dir.path()), before);
        if (c.text != nullptr) {
            // The listing compares names only, so a rewrite of the existing file has to be caught
            // by its text.
            EXPECT_EQ(test::ReadText(c.path), c.text);
        }
    }
}

// Loading the settings from the file a monitor run leaves (every value present) looks
// at the file on disk once and parses it once, read only (--once, --info) or as a
// monitor start loads it (which also takes the writers' lock to store the version and
// looks again under it, and replaces nothing).
TEST(RegistryFileLoad, ExaminesAndParsesTheFileOnce) {
    test::TempDir dir;
    const std::string path = dir.File("registry.reg");
    const std::string text = test::Fixture("registry/written.reg");
    test::WriteText(path, text);
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read only" : "writable");
        RegistryFile file(path);
        ReadOnlyRegistry view(file);
        System sys(Platform{});
        sys.platform.registry = readOnly ? static_cast<RegistryStore*>(&view) : &file;
        LoadSettings(sys);
        EXPECT_EQ(sys.settings.FanNominal[0], 4400);
        EXPECT_EQ(file.Loads(), 1);
        EXPECT_EQ(file.Examinations(), readOnly ? 1 : 2);
        EXPECT_EQ(test::ReadText(path), text);
    }
}

}  // namespace
}  // namespace kelvora
