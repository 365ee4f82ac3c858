/*
 * Drives PrepareBoard against a simulated machine and checks what it returns and leaves behind.
 * The registry's MotherboardType value picks the outcome: types 3 and 4 name a Super-I/O port,
 * while type 2 sets a bit in a PCI register of the bridge. The last test runs SetUpChip
 * afterwards, since the monitor has to be switched on before detection can find it.
 */
#include "sensors/board_prep.h"

#include <gtest/gtest.h>

#include <optional>

#include "hw/pci_config.h"
#include "sensors/detect.h"
#include "sensors/profile.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

void SetBoardType(test::SimSystem& s, uint32_t type) {
    // Least significant byte first, so type 2 is stored as {2, 0, 0, 0}.
    s.registry.values["MotherboardType"] = {
        kRegDword, {uint8_t(type), uint8_t(type >> 8), uint8_t(type >> 16), uint8_t(type >> 24)}};
}

TEST(BoardPreparation, MotherboardTypeNamesTheSuperIoPort) {
    struct Case {
        std::optional<uint32_t> type;
        int32_t port;
    };
    // The empty first row leaves the registry value out; PrepareBoard must then return 0, and 99
    // marks that row in a failure message.
    const Case cases[] = {{{}, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0x2E}, {4, 0x4E}, {5, 0}};
    for (const Case& c : cases) {
        test::SimSystem s(R"({"name": "bare"})");
        if (c.type)
            SetBoardType(s, *c.type);
        EXPECT_EQ(PrepareBoard(*s), static_cast<int32_t>(c.type.value_or(0)));
        EXPECT_EQ(s->chipAccess.superIoPort, c.port) << c.type.value_or(99);
    }
}

TEST(BoardPreparation, TypeTwoSwitchesTheViaMonitorOn) {
    struct Case {
        const char* config;
        uint32_t type;
        uint32_t after74;
    };
    // Only bit 0 of register 0x74 may change: 0x100 becomes 0x101, and 0x003 stays as it is
    // because the bit is already set.
    const Case cases[] = {
        {R"("0x70": "0x0000E401", "0x74": "0x00000100")", 2, 0x101},
        {R"("0x70": "0x0000E401", "0x74": "0x00000100")", 3, 0x100},
        {R"("0x70": "0x0000007F", "0x74": "0x00000000")", 2, 0x000},  // no base
        {R"("0x70": "0x0000E400", "0x74": "0x00000003")", 2, 0x003},
    };
    for (const Case& c : cases) {
        test::SimSystem s(
            std::string(R"({"pci": [{"slot": "00:07.4", "id": "1106:3057", "config": {)") +
            c.config + "}}]}");
        SetBoardType(s, c.type);
        PrepareBoard(*s);
        EXPECT_EQ(PciConfigRead(*s, 0, 7, 4, 0x74), c.after74) << c.config << " type " << c.type;
    }
}

TEST(BoardPreparation, SwitchedOnViaMonitorIsDetected) {
    test::SimSystem s(R"({"pci": [{"slot": "00:07.4", "id": "1106:3057",
                          "config": {"0x70": "0x0000E481", "0x74": "0x00000000"}}]})");
    SetBoardType(s, 2);
    PrepareBoard(*s);
    SetUpChip(*s);
    EXPECT_EQ(s->chip.ChipId, 0x70);
    EXPECT_EQ(s->chipAccess.method, 3);
    // Bit 0 of 0xE481 is not part of the base, but bit 7 is.
    EXPECT_EQ(s->chipAccess.base, 0xE480);
    EXPECT_EQ(ChipName(*s), "VT82C686A");
}

}  // namespace
}  // namespace kelvora
