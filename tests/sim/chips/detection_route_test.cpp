#include <gtest/gtest.h>

#include "app/start_up.h"
#include "sensors/addon_sensors.h"
#include "sensors/detect.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora::test {
namespace {

struct RouteCase {
    const char* stem;
    const char* chipName;
    int32_t method;
    int32_t base;  // where the chip is reached, when one is found
    const char* superIoName;
    int32_t lm75Mask, max1617Mask;
    const char* max1617Name;
    int32_t max1617Channels;
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.stem;
}

class DetectionRoutes : public ::testing::TestWithParam<RouteCase> {};

// The start-up steps that find chips, on each example board: the board preparation,
// the SMBus host, the chip set-up with its detection and SMSC probe, the two scans.
TEST_P(DetectionRoutes, FindThePartOnItsBoard) {
    const RouteCase& c = GetParam();
    SimSystem s(std::string(KELVORA_TEST_DIR) + "/boards/chips/" + c.stem + ".json");
    for (const sim::RegistryPreset& p : s.machine->registry) {
        const uint32_t v = p.dword;
        s.registry.values[p.name] = {
            kRegDword, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
    }
    StartUpThrough(*s, StartUpStep::AddOnSensors);
    EXPECT_EQ(ChipName(*s), c.chipName);
    EXPECT_EQ(s->chipAccess.method, c.method);
    if (c.method != 0) {
        EXPECT_EQ(s->chipAccess.base, c.base);
    }
    EXPECT_EQ(SuperIoName(*s), c.superIoName);
    EXPECT_EQ(s->addOns.Lm75Mask, c.lm75Mask);
    EXPECT_EQ(s->addOns.Max1617Mask, c.max1617Mask);
    EXPECT_EQ(std::string(Max1617Name(*s)), c.max1617Name);
    EXPECT_EQ(Max1617ChannelCount(*s), c.max1617Channels);
}

// Max1617Addresses: 0x18, 0x19, 0x1A, 0x29, 0x2A, 0x2B, 0x4C, 0x4D, 0x4E.
INSTANTIATE_TEST_SUITE_P(
    Chips, DetectionRoutes,
    ::testing::Values(
        RouteCase{"sis5595", "SiS5595", 1, 0x290, "", 0, 0, "None", 2},
        RouteCase{"sis5595b", "SiS5595B", 1, 0xE000, "", 0, 0, "None", 2},
        RouteCase{"via686a-pci", "VT82C686A", 3, 0xE800, "", 0, 0, "None", 2},
        RouteCase{"via686a-smbus", "VT82C686A", 2, 0x2D, "", 0, 0, "None", 2},
        RouteCase{"pc87366", "PC87366", 4, 0x0680, "", 0, 0, "None", 2},
        RouteCase{"lpc47b27x", "None", 0, 0, "LPC47B27x", 0, 0, "None", 2},
        RouteCase{"lpc47b37x", "None", 0, 0, "LPC47B37x", 0, 0, "None", 2},
        RouteCase{"lpc47m10x", "None", 0, 0, "LPC47M10x", 0, 0, "None", 2},
        RouteCase{"lpc47m14x", "None", 0, 0, "LPC47M14x", 0, 0, "None", 2},
        RouteCase{"lpc47s42x", "None", 0, 0, "LPC47S42x", 0, 0, "None", 2},
        RouteCase{"lm75-x3", "None", 0, 0, "", 0x13, 0, "None", 2},
        RouteCase{"max1617", "None", 0, 0, "", 0, 0x001, "MAX1617", 2},
        RouteCase{"max1617a", "None", 0, 0, "", 0, 0x040, "MAX1617A", 2},
        RouteCase{"adm1021", "None", 0, 0, "", 0, 0x001, "ADM1021", 2},
        // The monitor-chip scan also reads 0x2A: 0x3F reading 0xFF makes it a 0xD0 part.
        RouteCase{"adm1021-at-0x2a", "VTMon", 2, 0x2A, "", 0, 0x010, "ADM1021", 2},
        RouteCase{"adm1021-at-0x2a-reads-0", "None", 0, 0, "", 0, 0x010, "ADM1021", 2},
        RouteCase{"adm1023", "None", 0, 0, "", 0, 0x040, "ADM1023", 2},
        RouteCase{"gl523sm", "None", 0, 0, "", 0, 0x002, "GL523SM", 2},
        RouteCase{"thmc10", "None", 0, 0, "", 0, 0x100, "THMC10", 2},
        RouteCase{"lm83", "None", 0, 0, "", 0, 0x001, "LM83", 4},
        RouteCase{"lm84", "None", 0, 0, "", 0, 0x080, "LM84", 2},
        RouteCase{"max1618", "None", 0, 0, "", 0, 0x080, "MAX1618", 1},
        RouteCase{"max1619", "None", 0, 0, "", 0, 0x040, "MAX1619", 2},
        RouteCase{"max1668", "None", 0, 0, "", 0, 0x001, "MAX1668", 5},
        RouteCase{"max1805", "None", 0, 0, "", 0, 0x004, "MAX1805", 3}),
    test::NameFrom<&RouteCase::stem>());

}  // namespace
}  // namespace kelvora::test
