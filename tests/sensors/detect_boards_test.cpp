// Each chip and sensor model on a board of its own, found by its route through the
// start-up steps that lead to the Info page: board preparation, SMBus host discovery,
// the chip set-up and the two sensor scans.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/detected_json.h"
#include "app/start_up.h"
#include "sensors/addon_sensors.h"
#include "sensors/detect.h"
#include "sim/registry_presets.h"
#include "support/run_kelvora.h"
#include "support/sim_system.h"
#include "support/temp_dir.h"
#include "ui/sensor_info_text.h"

namespace kelvora {
namespace {

struct BoardCase {
    const char* file;  // under tests/boards/
    int32_t chipId;
    int32_t method;
    int32_t superIoCode;
    int32_t lm75Mask;
    int32_t max1617Mask;
    int32_t max1617Type;
    int32_t max1617Channels;
    const char* sensors;  // the Info page's field
};

struct BootedBoard {
    explicit BootedBoard(const std::string& file)
        : s(std::string(KELVORA_TEST_DIR "/boards/") + file),
          presets(s.registry, s.machine->registry) {
        s->platform.registry = &presets;
        StartUpThrough(*s, StartUpStep::AddOnSensors);
    }
    test::SimSystem s;
    sim::PresetRegistry presets;
};

// `kelvora --board FILE --info --json`, with its registry and lock files in a fresh
// directory. The parsed output, or null when the program failed.
nlohmann::json InfoJson(const std::string& file, const std::string& legacy = "") {
    test::TempDir home, work;
    std::vector<std::string> args = {"--board", std::string(KELVORA_TEST_DIR "/boards/") + file,
                                     "--info", "--json"};
    if (!legacy.empty())
        args.push_back(legacy);
    const test::ProgramRun run =
        test::RunKelvora(args,
                         {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
                          "XDG_CONFIG_HOME=" + home.path() + "/config",
                          "KELVORA_REGISTRY=" + home.path() + "/registry.reg"},
                         work.path());
    EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
    EXPECT_EQ(test::FilesBelow(work.path()), std::vector<std::string>{}) << file;
    if (run.exitCode != 0)
        return nullptr;
    return nlohmann::json::parse(run.out, nullptr, false);
}

void Check(const BoardCase& c) {
    BootedBoard b(c.file);
    System& s = *b.s;
    EXPECT_EQ(s.chip.ChipId, c.chipId) << c.file;
    EXPECT_EQ(s.chipAccess.method, c.method) << c.file;
    EXPECT_EQ(s.chip.SuperIoCode, c.superIoCode) << c.file;
    EXPECT_EQ(s.addOns.Lm75Mask, c.lm75Mask) << c.file;
    EXPECT_EQ(s.addOns.Max1617Mask, c.max1617Mask) << c.file;
    EXPECT_EQ(s.addOns.Max1617Type, c.max1617Type) << c.file;
    EXPECT_EQ(s.addOns.Max1617Channels, c.max1617Channels) << c.file;
    EXPECT_EQ(SensorInfoText(s), c.sensors) << c.file;
    // Only a chip found at the ISA base gets the ISA lock.
    const bool atIsaBase = c.method == 1 && (c.chipId & 0xF0) != 0x60;
    EXPECT_EQ(s.chipAccess.isaMutex != nullptr, atIsaBase) << c.file;
    // The program reports the same through --info --json.
    const nlohmann::json j = InfoJson(c.file);
    ASSERT_TRUE(j.is_object()) << c.file;
    EXPECT_EQ(j.at("sensors"), c.sensors) << c.file;
    EXPECT_EQ(j.at("detected"), nlohmann::json::parse(DetectedJson(s).dump())) << c.file;
    EXPECT_EQ(j.at("detected").at("isa_mutex"), atIsaBase) << c.file;
}

TEST(DetectBoards, MonitorChipsAtTheIsaBase) {
    const BoardCase cases[] = {
        {"chips/lm78-isa.json", 0x10, 1, 0, 0, 0, 0, 2, "LM78 ISA port 290h\n"},
        {"chips/lm78-j-isa.json", 0x11, 1, 0, 0, 0, 0, 2, "LM78-J ISA port 290h\n"},
        {"chips/lm79-isa.json", 0x12, 1, 0, 0, 0, 0, 2, "LM79 ISA port 290h\n"},
        {"chips/mtp008-isa.json", 0x18, 1, 0, 0, 0, 0, 2, "MTP008 ISA port 290h\n"},
        {"chips/w83781d-isa.json", 0x30, 1, 0, 0, 0, 0, 2, "W83781D ISA port 290h\n"},
        {"chips/w83627hf-isa.json", 0x33, 1, 0, 0, 0, 0, 2, "W83627HF ISA port 290h\n"},
        {"chips/w83782d-isa.json", 0x34, 1, 0, 0, 0, 0, 2, "W83782D ISA port 290h\n"},
        {"chips/w83783s-isa.json", 0x35, 1, 0, 0, 0, 0, 2, "W83783S ISA port 290h\n"},
        {"chips/w83697hf-isa.json", 0x36, 1, 0, 0, 0, 0, 2, "W83697HF ISA port 290h\n"},
        {"chips/sis950-isa.json", 0xA0, 1, 0, 0, 0, 0, 2, "SiS950 ISA port 290h\n"},
        {"chips/it8712f-isa.json", 0xA1, 1, 0, 0, 0, 0, 2, "IT8712F ISA port 290h\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

// The Winbond parts' temperature sub-clients answer the LM75 scan as the real ones do.
TEST(DetectBoards, MonitorChipsOnTheSmbus) {
    const BoardCase cases[] = {
        {"chips/lm78-smbus.json", 0x10, 2, 0, 0, 0, 0, 2, "LM78 SMBus address 2Dh\n"},
        {"chips/lm80-smbus.json", 0x20, 2, 0, 0, 0, 0, 2, "LM80 rev 0h SMBus address 28h\n"},
        // Register 0x4A = 0x21 puts the sub-clients at 0x49 and 0x4A.
        {"chips/w83782d-smbus.json", 0x34, 2, 0, 0x06, 0, 0, 2,
         "W83782D SMBus address 2Dh\nLM75 SMBus address 49h, 4Ah\n"},
        {"chips/as99127f-smbus.json", 0x31, 2, 0, 0x03, 0, 0, 2,
         "AS99127F SMBus address 2Dh\nLM75 SMBus address 48h, 49h\n"},
        {"chips/as99127f-b-smbus.json", 0x32, 2, 0, 0x03, 0, 0, 2,
         "AS99127F SMBus address 2Dh\nLM75 SMBus address 48h, 49h\n"},
        {"chips/w83l784r-smbus.json", 0x37, 2, 0, 0x06, 0, 0, 2,
         "W83L784R SMBus address 2Dh\nLM75 SMBus address 49h, 4Ah\n"},
        {"chips/lm81-smbus.json", 0x40, 2, 0, 0, 0, 0, 2, "LM81 rev 1h SMBus address 2Dh\n"},
        {"chips/adm9240-smbus.json", 0x40, 2, 0, 0, 0, 0, 2, "ADM9240 rev 0h SMBus address 2Dh\n"},
        {"chips/ds1780-smbus.json", 0x40, 2, 0, 0, 0, 0, 2, "DS1780 rev 1h SMBus address 2Dh\n"},
        {"chips/heceta2-smbus.json", 0x40, 2, 0, 0, 0, 0, 2, "Heceta 2 rev 1h SMBus address 2Dh\n"},
        {"chips/lm87-smbus.json", 0x50, 2, 0, 0, 0, 0, 2, "LM87 rev 4h SMBus address 2Eh\n"},
        {"chips/adm1024-smbus.json", 0x50, 2, 0, 0, 0, 0, 2, "ADM1024 rev 0h SMBus address 2Eh\n"},
        {"chips/heceta3-smbus.json", 0x50, 2, 0, 0, 0, 0, 2, "Heceta 3 rev 0h SMBus address 2Eh\n"},
        {"chips/adm1025-smbus.json", 0x58, 2, 0, 0, 0, 0, 2, "ADM1025 rev 0h SMBus address 2Eh\n"},
        {"chips/heceta4-smbus.json", 0x58, 2, 0, 0, 0, 0, 2, "Heceta 4 rev 0h SMBus address 2Eh\n"},
        {"chips/gl518sm-smbus.json", 0x80, 2, 0, 0, 0, 0, 2, "GL518SM rev 80h SMBus address 2Ch\n"},
        {"chips/gl520sm-smbus.json", 0x88, 2, 0, 0, 0, 0, 2, "GL520SM rev 0h SMBus address 2Ch\n"},
        {"chips/gl525sm-smbus.json", 0x90, 2, 0, 0, 0, 0, 2, "GL525SM rev 0h SMBus address 2Ch\n"},
        {"chips/ali-m5897-smbus.json", 0xB0, 2, 0, 0, 0, 0, 2, "ALi M5897 SMBus address 2Dh\n"},
        {"chips/adm1022-smbus.json", 0xD0, 2, 0, 0, 0, 0, 2, "ADM1022 rev C0h SMBus address 2Eh\n"},
        {"chips/thmc50-smbus.json", 0xD0, 2, 0, 0, 0, 0, 2, "THMC50 rev C0h SMBus address 2Eh\n"},
        {"chips/fms2701-smbus.json", 0xD0, 2, 0, 0, 0, 0, 2, "FMS2701 rev C0h SMBus address 2Eh\n"},
        {"chips/vtmon-smbus.json", 0xD0, 2, 0, 0, 0, 0, 2, "VTMon rev C0h SMBus address 2Eh\n"},
        {"chips/adm1028-smbus.json", 0xD8, 2, 0, 0, 0, 0, 2, "ADM1028 rev D0h SMBus address 2Eh\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

TEST(DetectBoards, BridgeMonitorsAndSuperIoParts) {
    const BoardCase cases[] = {
        {"chips/sis5595.json", 0x60, 1, 0, 0, 0, 0, 2, "SiS5595 ISA port 290h\n"},
        {"chips/sis5595b.json", 0x61, 1, 0, 0, 0, 0, 2, "SiS5595B ISA port E000h\n"},
        {"chips/via686a-pci.json", 0x70, 3, 0, 0, 0, 0, 2, "VT82C686A rev 0h ISA port E800h\n"},
        {"chips/via686a-smbus.json", 0x70, 2, 0, 0, 0, 0, 2,
         "VT82C686A rev 0h SMBus address 2Dh\n"},
        {"chips/pc87366.json", 0xC0, 4, 0, 0, 0, 0, 2, "PC87366 rev 1h ISA port 680h\n"},
        {"chips/lpc47b27x.json", 0, 0, 0xE0, 0, 0, 0, 2, "LPC47B27x ISA port 800h\n"},
        {"chips/lpc47b37x.json", 0, 0, 0xE1, 0, 0, 0, 2, "LPC47B37x ISA port 800h\n"},
        {"chips/lpc47m10x.json", 0, 0, 0xE2, 0, 0, 0, 2, "LPC47M10x ISA port 800h\n"},
        {"chips/lpc47m14x.json", 0, 0, 0xE3, 0, 0, 0, 2, "LPC47M14x ISA port 800h\n"},
        {"chips/lpc47s42x.json", 0, 0, 0xE4, 0, 0, 0, 2, "LPC47S42x ISA port 800h\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

TEST(DetectBoards, AddOnSensors) {
    const BoardCase cases[] = {
        {"chips/lm75-x3.json", 0, 0, 0, 0x13, 0, 0, 2, "LM75 SMBus address 48h, 49h, 4Ch\n"},
        {"chips/max1617.json", 0, 0, 0, 0, 0x001, 0x10, 2, "MAX1617 SMBus address 18h\n"},
        {"chips/max1617a.json", 0, 0, 0, 0, 0x040, 0x11, 2, "MAX1617A SMBus address 4Ch\n"},
        {"chips/adm1021.json", 0, 0, 0, 0, 0x001, 0x40, 2, "ADM1021 SMBus address 18h\n"},
        {"chips/adm1023.json", 0, 0, 0, 0, 0x040, 0x41, 2, "ADM1023 SMBus address 4Ch\n"},
        {"chips/gl523sm.json", 0, 0, 0, 0, 0x002, 0x50, 2, "GL523SM SMBus address 19h\n"},
        {"chips/thmc10.json", 0, 0, 0, 0, 0x100, 0x80, 2, "THMC10 SMBus address 4Eh\n"},
        {"chips/lm83.json", 0, 0, 0, 0, 0x001, 0x60, 4, "LM83 SMBus address 18h\n"},
        {"chips/lm84.json", 0, 0, 0, 0, 0x080, 0x70, 2, "LM84 SMBus address 4Dh\n"},
        {"chips/max1618.json", 0, 0, 0, 0, 0x080, 0x20, 1, "MAX1618 SMBus address 4Dh\n"},
        {"chips/max1619.json", 0, 0, 0, 0, 0x040, 0x12, 2, "MAX1619 SMBus address 4Ch\n"},
        {"chips/max1668.json", 0, 0, 0, 0, 0x001, 0x30, 5, "MAX1668 SMBus address 18h\n"},
        {"chips/max1805.json", 0, 0, 0, 0, 0x004, 0x31, 3, "MAX1805 SMBus address 1Ah\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

// The routes' corners, on boards of their own.
TEST(DetectBoards, RouteCorners) {
    const BoardCase cases[] = {
        {"detect/pc87366-no-host.json", 0, 0, 0, 0, 0, 0, 2, "None"},
        {"detect/pc87366-no-port.json", 0, 0, 0, 0, 0, 0, 2, "None"},
        {"detect/revision-left-behind.json", 0x10, 2, 0, 0, 0, 0, 2,
         "LM78 rev 30h SMBus address 2Dh\n"},
        {"detect/sis5595-rev10-lm78-isa.json", 0x10, 1, 0, 0, 0, 0, 2, "LM78 ISA port 290h\n"},
        {"detect/via-off-lm80-smbus.json", 0x70, 2, 0, 0, 0, 0, 2,
         "VT82C686A rev 0h SMBus address 2Dh\n"},
        // Longer than the page's 128-character buffer, and kept whole. The last
        // MAX1617-class part names them all, and the MAX1668 left its channel count.
        {"detect/everything.json", 0x58, 2, 0xE2, 0x8F, 0x1C7, 0x11, 5,
         "ADM1025 rev 0h SMBus address 2Eh\nLPC47M10x ISA port 800h\n"
         "LM75 SMBus address 48h, 49h, 4Ah, 4Bh, 4Fh\n"
         "MAX1617A SMBus address 18h, 19h, 1Ah, 4Ch, 4Dh, 4Eh\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

// -nosmbus: no monitor chip or sensor on the SMBus, but the Super-I/O still answers.
TEST(DetectBoards, NoSmbusLeavesOnlyTheSuperIo) {
    const nlohmann::json j = InfoJson("detect/everything.json", "-nosmbus");
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.at("smbus"), "None");
    EXPECT_EQ(j.at("sensors"), "LPC47M10x ISA port 800h\n");
    EXPECT_EQ(j.at("detected").at("chip_id"), 0);
    EXPECT_EQ(j.at("detected").at("method"), 0);
    EXPECT_EQ(j.at("detected").at("profile").at("fanCount"), 2);
    EXPECT_EQ(j.at("detected").at("lm75_mask"), 0);
    EXPECT_EQ(j.at("detected").at("max1617_mask"), 0);
}

}  // namespace
}  // namespace kelvora
