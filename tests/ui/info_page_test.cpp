// The Info page shows what --info prints; the About page only its template.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "sheet_rig.h"
#include "support/fake_channel_source.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::kAbout;
using test::kInfo;

// A board and the four texts the page must show for it. The texts are compared exactly, so
// trailing blanks and line ends count.
struct InfoCase {
    const char* name;
    std::string board;
    bool noSmbus;
    const char* cpuName;  // code page 1252
    const char* details;
    const char* smbus;
    const char* sensors;
};

// GoogleTest finds this overload by argument type and prints the name in failure messages instead
// of the bytes of the structure.
void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << c.name;
}

class InfoPage : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoPage, ShowsTheProcessorTheSmbusHostAndTheSensorsFound) {
    const InfoCase& c = GetParam();
    // Without the SMBus the Demo board loses its LM75 line as well as the host, while the W83782D
    // at its ISA port stays.
    test::SheetRig t(c.board, c.noSmbus);
    t.Show(kInfo);
    EXPECT_EQ(t.Text(kInfo, 1050), c.cpuName);
    EXPECT_EQ(t.Text(kInfo, 1051), c.details);
    EXPECT_EQ(t.Text(kInfo, 1052), c.smbus);
    EXPECT_EQ(t.Text(kInfo, 1053), c.sensors);
}

// In the sensor text each sensor ends with a newline, the last one too, but "None" has no newline.
// A disabled host still shows its name and port, as with FFF8h.
INSTANTIATE_TEST_SUITE_P(
    Boards, InfoPage,
    ::testing::Values(
        InfoCase{"Demo", test::DemoBoard(), false, "GenuineIntel Pentium III E",
                 "Family 6 Model 8 Stepping 3, 1.65V", "Intel 82371EB port 5000h ",
                 "W83782D ISA port 290h\nLM75 SMBus address 49h\n"},
        InfoCase{"DemoWithoutSmbus", test::DemoBoard(), true, "GenuineIntel Pentium III E",
                 "Family 6 Model 8 Stepping 3, 1.65V", "None", "W83782D ISA port 290h\n"},
        InfoCase{"NoCpuid", test::Board("cpu/no_cpuid.json"), false, "CPUID not supported",
                 "CPUID not supported", "None", "None"},
        InfoCase{"DisabledHost", test::Board("info/piix4_disabled.json"), false,
                 "GenuineIntel Pentium II .28\xB5", "Family 6 Model 3 Stepping 3, 2.80V",
                 "Intel 82371AB port FFF8h (disabled)", "None"},
        InfoCase{"OneLm75At4F", test::Board("info/chip_and_lm75.json"), false,
                 "AuthenticAMD Athlon .25\xB5", "Family 6 Model 1 Stepping 2, 1.60V",
                 "Intel 82371EB port 5000h ", "SiS5595 ISA port 290h\nLM75 SMBus address 4Fh\n"}),
    test::CaseName());

TEST(InfoPage, IsFilledWhenCreatedAndTakesNoInput) {
    test::SheetRig t(test::DemoBoard());
    t.Show(kInfo);
    const Dialog& d = t.Page(kInfo);
    // The style is compared as a whole, so an extra style bit fails as well as a missing one.
    EXPECT_EQ(d.FindTemplate(1053)->style, kStyleSunken | kStyleMultiline);
    EXPECT_EQ(t.sheet().Click(1050), SheetStep::WrongKind);
    EXPECT_EQ(t.sheet().Type(1053, "x"), SheetStep::WrongKind);
    // Confirming the sheet writes values, and the exact count shows that the Info page adds none
    // of its own.
    t.Ok();
    EXPECT_EQ(t.WriteOrder().size(), 9u);  // the Voltage page's values only
}

// The dump of a page as --render writes it, here the About page: the icon without
// an id showing icon 102, and the version text.
TEST(AboutPage, ShowsTheProgramIconAndVersion) {
    test::SheetRig t;
    t.Show(kAbout);
    // ordered_json keeps members in insertion order and compares them in that order, so the dump
    // must match in key order as well as in content.
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
      "caption": "About",
      "controls": [
        {"id": null, "kind": "icon", "text": "", "enabled": true, "icon": 102,
         "rect": [5, 10, 20, 20]},
        {"id": 1000, "kind": "label", "text": "Kelvora 1.30", "enabled": true,
         "rect": [40, 10, 82, 8]}
      ]})");
    EXPECT_EQ(DialogJson(t.Page(kAbout)), expected);
}

// The page's Sensors field for a source that is no chip: its devices, over a board
// whose chip and LM75 the chip's source would show.
TEST(InfoPage, ASourceThatIsNoChipShowsItsDevicesInTheSensorsField) {
    test::SheetRig t(test::DemoBoard(), true);
    auto source = std::make_unique<test::FakeChannelSource>();
    source->deviceNames = "nct6796-isa-0290, k10temp-pci-00c3, nvme-pci-0100";
    t.rig.s.source = std::move(source);
    t.Show(kInfo);
    EXPECT_EQ(t.Text(kInfo, 1053), "nct6796-isa-0290, k10temp-pci-00c3, nvme-pci-0100\n");
}

}  // namespace
}  // namespace kelvora
