// Every monitor model is found as the part it imitates by the program's detection, on
// the route the part is reached by; board values that change an identifying register
// change the outcome as they would on the real part.
#include <gtest/gtest.h>

#include "sim/board_reader.h"
#include "sim/chips/catalog.h"
#include "sim/chips/chip_route.h"

namespace kelvora::test {
namespace {

struct IdCase {
    const char* entry;  // one "isa" or "smbus" entry
    int code;           // what detection and profile make of it
    int company;        // ChipCompanyId from register 0x3E, -1 where the profile reads none
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const IdCase& c, std::ostream* os) {
    *os << nlohmann::json::parse(c.entry).dump();  // one line
}

const IdCase kCases[] = {
    {R"({"base": "0x290", "chip": "LM78"})", 0x10, -1},
    {R"({"base": "0x290", "chip": "LM78-J"})", 0x11, -1},
    {R"({"base": "0x290", "chip": "LM79"})", 0x12, -1},
    {R"({"base": "0x290", "chip": "MTP008"})", 0x18, -1},
    {R"({"base": "0x290", "chip": "W83781D"})", 0x30, -1},
    {R"({"base": "0x290", "chip": "W83627HF"})", 0x33, -1},
    {R"({"base": "0x290", "chip": "W83782D"})", 0x34, -1},
    {R"({"base": "0x290", "chip": "W83783S"})", 0x35, -1},
    {R"({"base": "0x290", "chip": "W83697HF"})", 0x36, -1},
    {R"({"base": "0x290", "chip": "SiS950"})", 0xA0, -1},
    {R"({"base": "0x290", "chip": "IT8712F"})", 0xA1, -1},
    {R"({"address": "0x2D", "chip": "LM78"})", 0x10, -1},
    {R"({"address": "0x2C", "chip": "LM78-J"})", 0x11, -1},
    {R"({"address": "0x2E", "chip": "LM79"})", 0x12, -1},
    {R"({"address": "0x2D", "chip": "MTP008"})", 0x18, -1},
    {R"({"address": "0x2D", "chip": "W83781D"})", 0x30, -1},
    {R"({"address": "0x2D", "chip": "W83627HF"})", 0x33, -1},
    {R"({"address": "0x2F", "chip": "W83782D"})", 0x34, -1},
    {R"({"address": "0x2D", "chip": "W83783S"})", 0x35, -1},
    {R"({"address": "0x2D", "chip": "W83697HF"})", 0x36, -1},
    {R"({"address": "0x2D", "chip": "SiS950"})", 0xA0, -1},
    {R"({"address": "0x2D", "chip": "IT8712F"})", 0xA1, -1},
    {R"({"address": "0x2D", "chip": "AS99127F"})", 0x31, -1},
    {R"({"address": "0x2D", "chip": "AS99127F-B"})", 0x32, -1},
    {R"({"address": "0x2D", "chip": "W83L784R"})", 0x37, -1},
    {R"({"address": "0x28", "chip": "LM80"})", 0x20, -1},
    {R"({"address": "0x2D", "chip": "LM81"})", 0x40, 0x01},
    {R"({"address": "0x2D", "chip": "ADM9240"})", 0x40, 0x23},
    {R"({"address": "0x2D", "chip": "DS1780"})", 0x40, 0xDA},
    {R"({"address": "0x2D", "chip": "Heceta 2"})", 0x40, 0x00},
    {R"({"address": "0x2E", "chip": "LM87"})", 0x50, 0x02},
    {R"({"address": "0x2E", "chip": "ADM1024"})", 0x50, 0x41},
    {R"({"address": "0x2E", "chip": "Heceta 3"})", 0x50, 0x00},
    {R"({"address": "0x2E", "chip": "ADM1025"})", 0x58, 0x41},
    {R"({"address": "0x2E", "chip": "Heceta 4"})", 0x58, 0x00},
    {R"({"address": "0x2C", "chip": "GL518SM"})", 0x80, -1},
    {R"({"address": "0x2C", "chip": "GL520SM"})", 0x88, -1},
    {R"({"address": "0x2C", "chip": "GL525SM"})", 0x90, -1},
    {R"({"address": "0x2D", "chip": "ALi M5897"})", 0xB0, -1},
    {R"({"address": "0x2E", "chip": "ADM1022"})", 0xD0, 0x41},
    {R"({"address": "0x2E", "chip": "THMC50"})", 0xD0, 0x49},
    {R"({"address": "0x2E", "chip": "FMS2701"})", 0xD0, 0xFC},
    {R"({"address": "0x2E", "chip": "VTMon"})", 0xD0, 0x00},
    // Found as a 0xD0 part; its stepping 0xD0 makes the profile set-up call it 0xD8.
    {R"({"address": "0x2E", "chip": "ADM1028"})", 0xD8, 0x41},
    // Board values in identifying registers.
    {R"({"base": "0x290", "chip": "W83627HF", "registers": {"0x58": "0x50"}})", 0, -1},
    {R"({"base": "0x290", "chip": "IT8712F", "registers": {"0x0A": 0}})", 0xA0, -1},
    {R"({"address": "0x2D", "chip": "LM78", "registers": {"0x3F": 1}})", 0xB0, -1},
    {R"({"address": "0x2D", "chip": "LM78", "registers": {"0x48": "0x2C", "0x05": 1}})", 0, -1},
    {R"({"address": "0x2D", "chip": "ADM1024", "registers": {"0x3F": "0xC1"}})", 0xD0, 0x41},
    {R"({"address": "0x2D", "chip": "LM87", "registers": {"0x3F": "0x30"}})", 0x50, 0x02},
    // An LM80 whose readings 2 and 3 equal its status and mask registers is passed over.
    {R"({"address": "0x28", "chip": "LM80", "registers": {"0x22": 0, "0x23": 0}})", 0, -1},
};

class Identification : public ::testing::TestWithParam<IdCase> {};

TEST_P(Identification, FoundOnItsRoute) {
    const IdCase& c = GetParam();
    const DetectedPart found = DetectEntry(c.entry);
    EXPECT_EQ(found.chipId, c.code) << c.entry;
    if (c.code != 0) {
        const bool isa = nlohmann::json::parse(c.entry).contains("base");
        EXPECT_EQ(found.method, isa ? 1 : 2) << c.entry;
    }
    if (c.company >= 0) {
        EXPECT_EQ(found.companyId, c.company) << c.entry;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, Identification, ::testing::ValuesIn(kCases), EntryName());

TEST(Identification, EveryMonitorPartOfTheCatalogIsCovered) {
    for (const sim::ChipEntry& e : sim::MonitorChipEntries()) {
        bool covered = false;
        for (const IdCase& c : kCases) {
            covered = covered || nlohmann::json::parse(c.entry)["chip"] == e.name;
        }
        EXPECT_TRUE(covered) << e.name;
    }
}

TEST(Identification, D0PartsKeepTheirStepping) {
    // The profile tells the ADM1028 from the others by the stepping's high nibble.
    const struct {
        const char* chip;
        int stepping;
    } parts[] = {{"ADM1022", 0xC0}, {"THMC50", 0xC0}, {"ADM1028", 0xD0}};
    for (const auto& p : parts) {
        sim::Machine m;
        Place(m, std::string(R"({"address": "0x2E", "chip": ")") + p.chip + "\"}");
        SmbusRoute r(m, 0x2E);
        EXPECT_EQ(r.Read(0x3F) & 0xF0, p.stepping) << p.chip;
    }
}

}  // namespace
}  // namespace kelvora::test
