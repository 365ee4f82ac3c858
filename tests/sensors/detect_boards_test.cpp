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
#include "support/private_home.h"
#include "support/run_kelvora.h"
#include "support/sim_system.h"
#include "support/temp_dir.h"
#include "ui/sensor_info_text.h"

namespace kelvora {
namespace {

// What start-up finds on one board file; a row names only what differs from no chip,
// no Super-I/O and no add-on sensor.
struct BoardCase {
    // The tables fill these fields by designated initialisers, which C++20 accepts only in
    // declaration order, so moving a field here means reordering the rows that name it. A field a
    // row leaves out takes the default below and is still compared, so an unexpected extra sensor
    // fails the row.
    const char* board;  // the board file under tests/boards/, without ".json"
    int32_t chip = 0;   // the chip code
    // The route by which the chip was reached. In the rows below 1 goes with an ISA port, 2 with
    // an SMBus address, 3 with the via686a-pci board and 4 with the PC87366; 0 stands where no
    // monitor chip is found.
    int32_t method = 0;
    int32_t superIoCode = 0;
    // Bit n stands for SMBus address 48h + n. For example 0x13 has bits 0, 1 and 4 set, which the
    // Info text lists as 48h, 49h and 4Ch.
    int32_t lm75Mask = 0;
    // Bits 0 to 2 stand for addresses 18h to 1Ah and bits 6 to 8 for 4Ch to 4Eh. So 0x040 is a
    // part at 4Ch, and 0x1C7 has bits 0, 1, 2, 6, 7 and 8 set: 18h, 19h, 1Ah, 4Ch, 4Dh and 4Eh.
    int32_t max1617Mask = 0;
    int32_t max1617Type = 0;
    // Stays 2 on boards without such a sensor too, so only the parts with another count, such as
    // the MAX1618 with 1 or the LM83 with 4, need to name it.
    int32_t max1617Channels = 2;
    // Compared whole, including the newline that ends each device's line. The empty default
    // matches no board here: one with nothing on it reads "None", so every row has to give its
    // text.
    const char* info = "";  // the Info page's Sensors field
};

// Boots a board inside the test process, so that Check can look at the System fields directly. The
// platform keeps a pointer to the presets member, so an object of this type has to stay where it
// was constructed.
struct BootedBoard {
    explicit BootedBoard(const std::string& file)
        : s(std::string(KELVORA_TEST_DIR "/boards/") + file),
          presets(s.registry, s.machine->registry) {
        // Has to come before the start-up call, so that the steps run with this registry in place.
        s->platform.registry = &presets;
        // Runs the steps up to and including the add-on sensor scan, the last one that fills a
        // field compared by the rows.
        StartUpThrough(*s, StartUpStep::AddOnSensors);
    }
    // Declared before presets because members are initialised in declaration order, and presets is
    // built from this system's registry and machine. Destruction runs the other way round, so
    // presets goes first.
    test::SimSystem s;
    sim::PresetRegistry presets;
};

// `kelvora --board FILE --info --json`, with its registry and lock files in a fresh
// directory. The parsed output, or null when the program failed.
nlohmann::json InfoJson(const std::string& file, const std::string& legacy = "") {
    // Two directories keep the program's own files apart from stray ones: the registry and lock
    // files go to home, so whatever turns up in work was not meant to be written.
    test::TempDir home, work;
    std::vector<std::string> args = {"--board", std::string(KELVORA_TEST_DIR "/boards/") + file,
                                     "--info", "--json"};
    // Without this test an empty string would reach the program as an argument of its own.
    if (!legacy.empty())
        args.push_back(legacy);
    const test::ProgramRun run = test::RunKelvora(
        args,
        test::PrivateHomeEnv(home.path(), {"KELVORA_REGISTRY=" + home.path() + "/registry.reg"}),
        work.path());
    // EXPECT and not ASSERT, since the fatal form can only be used in a function returning void.
    // The failed run is handled by the explicit return further down.
    EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
    EXPECT_EQ(test::FilesBelow(work.path()), std::vector<std::string>{}) << file;
    if (run.exitCode != 0)
        return nullptr;
    // The last argument turns parse exceptions off. Output that is not JSON then gives a discarded
    // value, which like null is not an object, so one is_object() test in the caller catches both
    // failures.
    return nlohmann::json::parse(run.out, nullptr, false);
}

// Examines a board twice: first booted in this process and compared field by field with the row,
// then through the real program, whose JSON must agree with the row's text and with the state
// found here.
void Check(const BoardCase& c) {
    const std::string file = std::string(c.board) + ".json";
    BootedBoard b(file);
    System& s = *b.s;
    EXPECT_EQ(s.chip.ChipId, c.chip) << file;
    EXPECT_EQ(s.chipAccess.method, c.method) << file;
    EXPECT_EQ(s.chip.SuperIoCode, c.superIoCode) << file;
    EXPECT_EQ(s.addOns.Lm75Mask, c.lm75Mask) << file;
    EXPECT_EQ(s.addOns.Max1617Mask, c.max1617Mask) << file;
    EXPECT_EQ(s.addOns.Max1617Type, c.max1617Type) << file;
    EXPECT_EQ(s.addOns.Max1617Channels, c.max1617Channels) << file;
    EXPECT_EQ(SensorInfoText(s), c.info) << file;
    // Only a chip found at the ISA base gets the ISA lock.
    const bool atIsaBase = c.method == 1 && (c.chip & 0xF0) != 0x60;
    // The mask leaves out the SiS5595 family: 0x60 and 0x61 both give 0x60, so those rows expect
    // no lock although their method is 1. An LM78 with code 0x10 and method 1 expects one. The
    // VT82C686A by method 3 and the PC87366 by method 4 show an ISA port too, but expect none.
    EXPECT_EQ(s.chipAccess.isaMutex != nullptr, atIsaBase) << file;
    // The program reports the same through --info --json.
    const nlohmann::json j = InfoJson(file);
    // Fatal because at() throws on anything but an object. It leaves only this function, so the
    // calling loop still goes on to the next board.
    ASSERT_TRUE(j.is_object()) << file;
    EXPECT_EQ(j.at("sensors"), c.info) << file;
    // Dumped and parsed again so that both sides of the comparison have been through JSON text.
    EXPECT_EQ(j.at("detected"), nlohmann::json::parse(DetectedJson(s).dump())) << file;
    EXPECT_EQ(j.at("detected").at("isa_mutex"), atIsaBase) << file;
}

// With method 1 and no code in the 0x60 family, each row here also expects the ISA lock. The
// Winbond rows expect no LM75, unlike their SMBus counterparts in the next test.
TEST(DetectBoards, MonitorChipsAtTheIsaBase) {
    const BoardCase cases[] = {
        {.board = "chips/lm78-isa", .chip = 0x10, .method = 1, .info = "LM78 ISA port 290h\n"},
        {.board = "chips/lm78-j-isa", .chip = 0x11, .method = 1, .info = "LM78-J ISA port 290h\n"},
        {.board = "chips/lm79-isa", .chip = 0x12, .method = 1, .info = "LM79 ISA port 290h\n"},
        {.board = "chips/mtp008-isa", .chip = 0x18, .method = 1, .info = "MTP008 ISA port 290h\n"},
        {.board = "chips/w83781d-isa",
         .chip = 0x30,
         .method = 1,
         .info = "W83781D ISA port 290h\n"},
        {.board = "chips/w83627hf-isa",
         .chip = 0x33,
         .method = 1,
         .info = "W83627HF ISA port 290h\n"},
        {.board = "chips/w83782d-isa",
         .chip = 0x34,
         .method = 1,
         .info = "W83782D ISA port 290h\n"},
        {.board = "chips/w83783s-isa",
         .chip = 0x35,
         .method = 1,
         .info = "W83783S ISA port 290h\n"},
        {.board = "chips/w83697hf-isa",
         .chip = 0x36,
         .method = 1,
         .info = "W83697HF ISA port 290h\n"},
        {.board = "chips/sis950-isa", .chip = 0xA0, .method = 1, .info = "SiS950 ISA port 290h\n"},
        {.board = "chips/it8712f-isa",
         .chip = 0xA1,
         .method = 1,
         .info = "IT8712F ISA port 290h\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

// The Winbond parts' temperature sub-clients answer the LM75 scan as the real ones do.
TEST(DetectBoards, MonitorChipsOnTheSmbus) {
    // Code and text are both needed to tell these parts apart. The LM81, ADM9240, DS1780 and
    // Heceta 2 share code 0x40 and differ only in the text, while the two AS99127F boards read the
    // same and differ only in the code, 0x31 against 0x32.
    const BoardCase cases[] = {
        {.board = "chips/lm78-smbus",
         .chip = 0x10,
         .method = 2,
         .info = "LM78 SMBus address 2Dh\n"},
        {.board = "chips/lm80-smbus",
         .chip = 0x20,
         .method = 2,
         .info = "LM80 rev 0h SMBus address 28h\n"},
        // Register 0x4A = 0x21 puts the sub-clients at 0x49 and 0x4A.
        {.board = "chips/w83782d-smbus",
         .chip = 0x34,
         .method = 2,
         .lm75Mask = 0x06,
         .info = "W83782D SMBus address 2Dh\nLM75 SMBus address 49h, 4Ah\n"},
        {.board = "chips/as99127f-smbus",
         .chip = 0x31,
         .method = 2,
         .lm75Mask = 0x03,
         .info = "AS99127F SMBus address 2Dh\nLM75 SMBus address 48h, 49h\n"},
        {.board = "chips/as99127f-b-smbus",
         .chip = 0x32,
         .method = 2,
         .lm75Mask = 0x03,
         .info = "AS99127F SMBus address 2Dh\nLM75 SMBus address 48h, 49h\n"},
        {.board = "chips/w83l784r-smbus",
         .chip = 0x37,
         .method = 2,
         .lm75Mask = 0x06,
         .info = "W83L784R SMBus address 2Dh\nLM75 SMBus address 49h, 4Ah\n"},
        {.board = "chips/lm81-smbus",
         .chip = 0x40,
         .method = 2,
         .info = "LM81 rev 1h SMBus address 2Dh\n"},
        {.board = "chips/adm9240-smbus",
         .chip = 0x40,
         .method = 2,
         .info = "ADM9240 rev 0h SMBus address 2Dh\n"},
        {.board = "chips/ds1780-smbus",
         .chip = 0x40,
         .method = 2,
         .info = "DS1780 rev 1h SMBus address 2Dh\n"},
        {.board = "chips/heceta2-smbus",
         .chip = 0x40,
         .method = 2,
         .info = "Heceta 2 rev 1h SMBus address 2Dh\n"},
        {.board = "chips/lm87-smbus",
         .chip = 0x50,
         .method = 2,
         .info = "LM87 rev 4h SMBus address 2Eh\n"},
        {.board = "chips/adm1024-smbus",
         .chip = 0x50,
         .method = 2,
         .info = "ADM1024 rev 0h SMBus address 2Eh\n"},
        {.board = "chips/heceta3-smbus",
         .chip = 0x50,
         .method = 2,
         .info = "Heceta 3 rev 0h SMBus address 2Eh\n"},
        {.board = "chips/adm1025-smbus",
         .chip = 0x58,
         .method = 2,
         .info = "ADM1025 rev 0h SMBus address 2Eh\n"},
        {.board = "chips/heceta4-smbus",
         .chip = 0x58,
         .method = 2,
         .info = "Heceta 4 rev 0h SMBus address 2Eh\n"},
        {.board = "chips/gl518sm-smbus",
         .chip = 0x80,
         .method = 2,
         .info = "GL518SM rev 80h SMBus address 2Ch\n"},
        {.board = "chips/gl520sm-smbus",
         .chip = 0x88,
         .method = 2,
         .info = "GL520SM rev 0h SMBus address 2Ch\n"},
        {.board = "chips/gl525sm-smbus",
         .chip = 0x90,
         .method = 2,
         .info = "GL525SM rev 0h SMBus address 2Ch\n"},
        {.board = "chips/ali-m5897-smbus",
         .chip = 0xB0,
         .method = 2,
         .info = "ALi M5897 SMBus address 2Dh\n"},
        {.board = "chips/adm1022-smbus",
         .chip = 0xD0,
         .method = 2,
         .info = "ADM1022 rev C0h SMBus address 2Eh\n"},
        {.board = "chips/thmc50-smbus",
         .chip = 0xD0,
         .method = 2,
         .info = "THMC50 rev C0h SMBus address 2Eh\n"},
        {.board = "chips/fms2701-smbus",
         .chip = 0xD0,
         .method = 2,
         .info = "FMS2701 rev C0h SMBus address 2Eh\n"},
        {.board = "chips/vtmon-smbus",
         .chip = 0xD0,
         .method = 2,
         .info = "VTMon rev C0h SMBus address 2Eh\n"},
        {.board = "chips/adm1028-smbus",
         .chip = 0xD8,
         .method = 2,
         .info = "ADM1028 rev D0h SMBus address 2Eh\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

// The VT82C686A appears once for each of its routes, with the same code 0x70 but method 3 and a
// port, or method 2 and an address. The LPC47 parts set only the Super-I/O code: chip and method
// stay 0, as these parts do not count as a monitor chip.
TEST(DetectBoards, BridgeMonitorsAndSuperIoParts) {
    const BoardCase cases[] = {
        {.board = "chips/sis5595", .chip = 0x60, .method = 1, .info = "SiS5595 ISA port 290h\n"},
        {.board = "chips/sis5595b", .chip = 0x61, .method = 1, .info = "SiS5595B ISA port E000h\n"},
        {.board = "chips/via686a-pci",
         .chip = 0x70,
         .method = 3,
         .info = "VT82C686A rev 0h ISA port E800h\n"},
        {.board = "chips/via686a-smbus",
         .chip = 0x70,
         .method = 2,
         .info = "VT82C686A rev 0h SMBus address 2Dh\n"},
        {.board = "chips/pc87366",
         .chip = 0xC0,
         .method = 4,
         .info = "PC87366 rev 1h ISA port 680h\n"},
        {.board = "chips/lpc47b27x", .superIoCode = 0xE0, .info = "LPC47B27x ISA port 800h\n"},
        {.board = "chips/lpc47b37x", .superIoCode = 0xE1, .info = "LPC47B37x ISA port 800h\n"},
        {.board = "chips/lpc47m10x", .superIoCode = 0xE2, .info = "LPC47M10x ISA port 800h\n"},
        {.board = "chips/lpc47m14x", .superIoCode = 0xE3, .info = "LPC47M14x ISA port 800h\n"},
        {.board = "chips/lpc47s42x", .superIoCode = 0xE4, .info = "LPC47S42x ISA port 800h\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

// No row names a chip or a method, so each board also checks that an add-on sensor is not taken
// for a monitor chip.
TEST(DetectBoards, AddOnSensors) {
    const BoardCase cases[] = {
        {.board = "chips/lm75-x3", .lm75Mask = 0x13, .info = "LM75 SMBus address 48h, 49h, 4Ch\n"},
        {.board = "chips/max1617",
         .max1617Mask = 0x001,
         .max1617Type = 0x10,
         .info = "MAX1617 SMBus address 18h\n"},
        {.board = "chips/max1617a",
         .max1617Mask = 0x040,
         .max1617Type = 0x11,
         .info = "MAX1617A SMBus address 4Ch\n"},
        {.board = "chips/adm1021",
         .max1617Mask = 0x001,
         .max1617Type = 0x40,
         .info = "ADM1021 SMBus address 18h\n"},
        {.board = "chips/adm1023",
         .max1617Mask = 0x040,
         .max1617Type = 0x41,
         .info = "ADM1023 SMBus address 4Ch\n"},
        {.board = "chips/gl523sm",
         .max1617Mask = 0x002,
         .max1617Type = 0x50,
         .info = "GL523SM SMBus address 19h\n"},
        {.board = "chips/thmc10",
         .max1617Mask = 0x100,
         .max1617Type = 0x80,
         .info = "THMC10 SMBus address 4Eh\n"},
        {.board = "chips/lm83",
         .max1617Mask = 0x001,
         .max1617Type = 0x60,
         .max1617Channels = 4,
         .info = "LM83 SMBus address 18h\n"},
        {.board = "chips/lm84",
         .max1617Mask = 0x080,
         .max1617Type = 0x70,
         .info = "LM84 SMBus address 4Dh\n"},
        {.board = "chips/max1618",
         .max1617Mask = 0x080,
         .max1617Type = 0x20,
         .max1617Channels = 1,
         .info = "MAX1618 SMBus address 4Dh\n"},
        {.board = "chips/max1619",
         .max1617Mask = 0x040,
         .max1617Type = 0x12,
         .info = "MAX1619 SMBus address 4Ch\n"},
        {.board = "chips/max1668",
         .max1617Mask = 0x001,
         .max1617Type = 0x30,
         .max1617Channels = 5,
         .info = "MAX1668 SMBus address 18h\n"},
        {.board = "chips/max1805",
         .max1617Mask = 0x004,
         .max1617Type = 0x31,
         .max1617Channels = 3,
         .info = "MAX1805 SMBus address 1Ah\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

// The routes' corners, on boards of their own.
TEST(DetectBoards, RouteCorners) {
    // The first two rows expect every field at its default. In the SiS5595 row the LM78 is
    // reported, and with it the ISA lock is expected, which a 0x60 code would not get. In the last
    // row the four lines of text come to 152 characters.
    const BoardCase cases[] = {
        {.board = "detect/pc87366-no-host", .info = "None"},
        {.board = "detect/pc87366-no-port", .info = "None"},
        {.board = "detect/revision-left-behind",
         .chip = 0x10,
         .method = 2,
         .info = "LM78 rev 30h SMBus address 2Dh\n"},
        {.board = "detect/sis5595-rev10-lm78-isa",
         .chip = 0x10,
         .method = 1,
         .info = "LM78 ISA port 290h\n"},
        {.board = "detect/via-off-lm80-smbus",
         .chip = 0x70,
         .method = 2,
         .info = "VT82C686A rev 0h SMBus address 2Dh\n"},
        // Longer than the page's 128-character buffer, and kept whole. The last
        // MAX1617-class part names them all, and the MAX1668 left its channel count.
        {.board = "detect/everything",
         .chip = 0x58,
         .method = 2,
         .superIoCode = 0xE2,
         .lm75Mask = 0x8F,
         .max1617Mask = 0x1C7,
         .max1617Type = 0x11,
         .max1617Channels = 5,
         .info = "ADM1025 rev 0h SMBus address 2Eh\nLPC47M10x ISA port 800h\n"
                 "LM75 SMBus address 48h, 49h, 4Ah, 4Bh, 4Fh\n"
                 "MAX1617A SMBus address 18h, 19h, 1Ah, 4Ch, 4Dh, 4Eh\n"},
    };
    for (const BoardCase& c : cases)
        Check(c);
}

// -nosmbus: no monitor chip or sensor on the SMBus, but the Super-I/O still answers.
TEST(DetectBoards, NoSmbusLeavesOnlyTheSuperIo) {
    // Uses the board of the last row above, where a chip, a Super-I/O part and both kinds of
    // add-on sensor are known to be found, so the zeros below come from the option and not from an
    // empty board. Only the program is run, as the option is a command-line argument.
    const nlohmann::json j = InfoJson("detect/everything.json", "-nosmbus");
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.at("smbus"), "None");
    // The one line left of the four this board gives without the option.
    EXPECT_EQ(j.at("sensors"), "LPC47M10x ISA port 800h\n");
    EXPECT_EQ(j.at("detected").at("chip_id"), 0);
    EXPECT_EQ(j.at("detected").at("method"), 0);
    // The profile is still reported with chip id 0, and is expected to count two fans.
    EXPECT_EQ(j.at("detected").at("profile").at("fanCount"), 2);
    // Without the option these two masks are 0x8F and 0x1C7 on this board.
    EXPECT_EQ(j.at("detected").at("lm75_mask"), 0);
    EXPECT_EQ(j.at("detected").at("max1617_mask"), 0);
}

}  // namespace
}  // namespace kelvora
