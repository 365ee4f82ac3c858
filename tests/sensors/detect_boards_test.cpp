// Each chip and sensor model on a board of its own, found by its route through the
// start-up steps that lead to the Info page: board preparation, SMBus host discovery,
// the chip set-up and the two sensor scans.
#include <gtest/gtest.h>

#include <string>

#include "sensors/addon_sensors.h"
#include "sensors/board_prep.h"
#include "sensors/detect.h"
#include "sensors/profile.h"
#include "sim/registry_presets.h"
#include "smbus/host_discovery.h"
#include "support/sim_system.h"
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
        PrepareBoard(*s);
        DiscoverSmbusHost(*s);
        SetUpChip(*s);
        ScanLm75Sensors(*s);
        ScanMax1617Sensors(*s);
    }
    test::SimSystem s;
    sim::PresetRegistry presets;
};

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
    EXPECT_EQ(s.chipAccess.isaMutex, nullptr) << c.file;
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

}  // namespace
}  // namespace kelvora
