// Start-up on a simulated board whose kernel is a fake tree: the board's ports answer,
// the tree says which drivers hold which of them. A held SMBus host or chip is told
// once, taken as absent (the Info page and `--info --json` show what was used) and
// none of its ports is touched; --force-ports uses it all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/detected_json.h"
#include "app/start_up.h"
#include "platform/linux/kernel_port_claims.h"
#include "platform/port_io.h"
#include "platform/text_output.h"
#include "sensors/chip_codes.h"
#include "support/sim_system.h"
#include "support/test_names.h"
#include "system.h"
#include "ui/info_text.h"
#include "ui/sensor_info_text.h"

namespace kelvora {
namespace {

// Every port the program reads or writes, in order, on the way to the board's.
class PortTrace : public PortIo {
  public:
    explicit PortTrace(PortIo& inner) : inner_(inner) {}
    uint8_t In8(uint16_t port) override {
        touched.push_back(port);
        return inner_.In8(port);
    }
    void Out8(uint16_t port, uint8_t value) override {
        touched.push_back(port);
        inner_.Out8(port, value);
    }
    // A 32-bit access is noted once, by the port it starts at; TouchedAny therefore judges where
    // an access begins, not the four ports it covers.
    uint32_t In32(uint16_t port) override {
        touched.push_back(port);
        return inner_.In32(port);
    }
    void Out32(uint16_t port, uint32_t value) override {
        touched.push_back(port);
        inner_.Out32(port, value);
    }
    // Both ends belong to the span: for 0x5000-0x5007, port 0x5007 counts and 0x5008 does not.
    bool TouchedAny(PortSpan span) const {
        for (const uint16_t p : touched) {
            if (p >= span.first && p <= span.last)
                return true;
        }
        return false;
    }
    std::vector<uint16_t> touched;

  private:
    PortIo& inner_;
};

class Lines : public TextOutput {
  public:
    void Write(std::string_view lines) override { text += lines; }
    std::string text;
};

// One kernel tree and what start-up must make of it. The two flags at the end are independent,
// since a driver may hold the chip and leave the host free.
struct Case {
    std::string name;
    std::string tree;
    bool force;
    std::vector<std::string> told;  // a part of each line told, in order
    bool smbusUsed;
    bool chipUsed;
};

constexpr PortSpan kDemoSmbusHost{0x5000, 0x5007};
constexpr PortSpan kDemoIsaPair{0x290, 0x297};

class KernelPortsOnTheDemoBoard : public ::testing::TestWithParam<Case> {};

TEST_P(KernelPortsOnTheDemoBoard, LeaveTheHeldDevicesAlone) {
    const Case& c = GetParam();
    test::SimSystem board("demo");
    linux_platform::KernelPortClaims claims(std::string(KELVORA_TEST_DIR) + "/fixtures/kernel/" +
                                            c.tree);
    // The trace and the text sink are put into a copy of the board's platform before System is
    // built from it. They, the claims and the board are declared ahead of s, so they are destroyed
    // after it.
    PortTrace ports(*board.seams.platform().ports);
    Lines out;
    Platform p = board.seams.platform();
    p.ports = &ports;
    p.claims = &claims;
    p.warnings = &out;
    System s(p);
    // Set before start-up runs, because that is where a held range is either refused or used.
    s.forcePorts = c.force;
    StartUpThrough(s, StartUpStep::AddOnSensors);

    // Each search starts where the last part was found, so parts told in the wrong order fail: in
    // BothHeld the SMBus line must come before the chip's.
    size_t at = 0;
    for (const std::string& part : c.told) {
        const size_t found = out.text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " in\n" << out.text;
        at = found;
    }
    // Parts alone would let extra lines pass; the newline count closes that: two for BothHeld,
    // none for AnotherMachinesKernelHoldsNone.
    EXPECT_EQ(static_cast<size_t>(std::count(out.text.begin(), out.text.end(), '\n')),
              c.told.size())
        << out.text;

    // The flag, the traced ports and the LM75 must agree: a host marked absent whose ports were
    // still probed would fail the second check.
    EXPECT_EQ(s.smbusHost.present, c.smbusUsed);
    EXPECT_EQ(ports.TouchedAny(kDemoSmbusHost), c.smbusUsed);
    EXPECT_EQ(s.addOns.Lm75Mask != 0, c.smbusUsed);  // the LM75 is reached through the host
    EXPECT_EQ(s.chip.ChipId == chip::kW83782d, c.chipUsed);
    EXPECT_EQ(ports.TouchedAny(kDemoIsaPair), c.chipUsed);

    // A forced device stays in the list, with used true: BothForced expects two entries although
    // both devices work. With nothing held the loop has nothing to check.
    const auto detected = DetectedJson(s);
    ASSERT_EQ(detected["kernel_held"].size(), c.told.size());
    for (const auto& held : detected["kernel_held"])
        EXPECT_EQ(held["used"], c.force);
    EXPECT_EQ(InfoSmbusText(s.smbusHost) == "None", !c.smbusUsed);
    EXPECT_EQ(SensorInfoText(s).find("W83782D") != std::string::npos, c.chipUsed);
}

// The host and the chip are decided apart from each other: the it87 tree costs only the chip,
// while the tree without proc costs both, the chip with no driver to name.
INSTANTIATE_TEST_SUITE_P(
    Trees, KernelPortsOnTheDemoBoard,
    ::testing::Values(
        Case{"BothHeld",
             "piix4-w83781d",
             false,
             {"not using the SMBus host at 0x5000-0x5007: the kernel's driver piix4_smbus",
              "not using the ISA monitor chip at 0x0290-0x0297: the kernel's driver w83781d "
              "holds it; --hwmon reads the kernel's sensors"},
             false,
             false},
        Case{"BothForced",
             "piix4-w83781d",
             true,
             {"using the SMBus host at 0x5000-0x5007 although the kernel's driver piix4_smbus",
              "using the ISA monitor chip at 0x0290-0x0297 although the kernel's driver w83781d"},
             true,
             true},
        Case{"AnotherMachinesKernelHoldsNone", "qemu-piix4", false, {}, true, true},
        Case{"ChipHeldByItsPlatformDeviceWithHiddenAddresses",
             "ich-it87-hidden",
             false,
             {"not using the ISA monitor chip at 0x0290-0x0297: the kernel's driver it87"},
             true,
             false},
        Case{"NothingCanBeRuledOutWithoutProc",
             "no-proc",
             false,
             {"not using the SMBus host at 0x5000-0x5007: the kernel's driver piix4_smbus",
              "not using the ISA monitor chip at 0x0290-0x0297: no driver of the kernel can be "
              "ruled out"},
             false,
             false}),
    test::CaseName{});

}  // namespace
}  // namespace kelvora
