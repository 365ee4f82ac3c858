/*
 * Builds a simulated machine from each example board file and checks one byte read from its part
 * by raw port or SMBus access. Each table row names a board and tells how and where to read;
 * LoadExample turns the board into a Machine, RunProbe does the access, and the test compares the
 * result with the row's expected value. The detection code itself is not run here, so a failing
 * row concerns the board file, the loader or the chip model. Each case loads a machine of its own,
 * so what a probe writes does not carry over to another case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/chips/chip_fixture.h"
#include "support/test_names.h"

namespace kelvora::test {
namespace {

using sim::Machine;

// Loads an example board of tests/boards/chips. Its SMBus devices are placed on the
// bus directly, so that the file is checked whatever host models exist.
std::unique_ptr<Machine> LoadExample(const std::string& stem) {
    const std::string path = std::string(KELVORA_TEST_DIR) + "/boards/chips/" + stem + ".json";
    std::ifstream in(path);
    // Without this check a missing file would show up as a JSON parse error on empty text, with no
    // path in it.
    if (!in)
        throw std::runtime_error(path + " cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str());
    // Copied out before the erase below; a board without SMBus devices gives an empty array, and
    // the loop then places nothing.
    const nlohmann::json smbus = j.value("smbus", nlohmann::json::array());
    j.erase("smbus");
    j.erase("smbus_host");
    auto m = sim::LoadBoardText(j.dump(), path);
    sim::BoardNode(smbus, path, "/smbus").ForEachElement([&](const sim::BoardNode& n) {
        sim::AddSmbusDevice(*m, n);
    });
    return m;
}

enum class Probe { IsaPair, Port, SmscConfig, SioConfig, SmbusByte };

struct ExampleCase {
    const char* stem;
    Probe probe;
    uint16_t where;  // ISA base, port, configuration port or SMBus address
    // A register index, except for Port, where it is an offset added to `where`.
    uint8_t reg;
    uint8_t expected;
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const ExampleCase& c, std::ostream* os) {
    *os << c.stem;
}

uint8_t RunProbe(Machine& m, const ExampleCase& c) {
    switch (c.probe) {
        case Probe::IsaPair:
            // The index has to be written before the data port is read: base 0x290 selects through
            // 0x295 and reads at 0x296.
            m.ports.Out8(static_cast<uint16_t>(c.where + 5), c.reg);
            return m.ports.In8(static_cast<uint16_t>(c.where + 6));
        case Probe::Port:
            return m.ports.In8(static_cast<uint16_t>(c.where + c.reg));
        case Probe::SmscConfig: {
            // 0x55 opens the SMSC configuration state and 0xAA closes it. The value is kept in `v`
            // because the data port must be read before the closing write.
            m.ports.Out8(c.where, 0x55);
            m.ports.Out8(c.where, c.reg);
            const uint8_t v = m.ports.In8(static_cast<uint16_t>(c.where + 1));
            m.ports.Out8(c.where, 0xAA);
            return v;
        }
        case Probe::SioConfig:
            // The same index and data pair, but with no key written around it: for the PC87366,
            // 0x20 goes to 0x2E and 0xE9 is expected from 0x2F.
            m.ports.Out8(c.where, c.reg);
            return m.ports.In8(static_cast<uint16_t>(c.where + 1));
        case Probe::SmbusByte:
            return ReadByteAt(m, static_cast<uint8_t>(c.where), c.reg);
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return 0;
}

class ExampleBoards : public ::testing::TestWithParam<ExampleCase> {};

// Each example board loads and its part answers where detection looks for it.
TEST_P(ExampleBoards, LoadAndAnswerWhereDetectionLooks) {
    auto m = LoadExample(GetParam().stem);
    EXPECT_EQ(RunProbe(*m, GetParam()), GetParam().expected);
}

// The stem is both the file name and the source of the test name, so it may appear in one row
// only.
INSTANTIATE_TEST_SUITE_P(
    Chips, ExampleBoards,
    ::testing::Values(ExampleCase{"sis5595", Probe::IsaPair, 0x290, 0x40, 0x08},
                      ExampleCase{"sis5595b", Probe::IsaPair, 0xE000, 0x40, 0x08},
                      // Off until the board preparation of MotherboardType 2 sets bit 0 of 0x74.
                      ExampleCase{"via686a-pci", Probe::Port, 0xE800, 0x40, 0xFF},
                      ExampleCase{"via686a-smbus", Probe::SmbusByte, 0x2D, 0x45, 0x00},
                      ExampleCase{"pc87366", Probe::SioConfig, 0x2E, 0x20, 0xE9},
                      ExampleCase{"lpc47b27x", Probe::SmscConfig, 0x2E, 0x20, 0x51},
                      ExampleCase{"lpc47b37x", Probe::SmscConfig, 0x2E, 0x20, 0x52},
                      ExampleCase{"lpc47m10x", Probe::SmscConfig, 0x2E, 0x20, 0x59},
                      ExampleCase{"lpc47m14x", Probe::SmscConfig, 0x4E, 0x20, 0x5F},
                      ExampleCase{"lpc47s42x", Probe::SmscConfig, 0x4E, 0x20, 0x57},
                      ExampleCase{"lm75-x3", Probe::SmbusByte, 0x49, 0x00, 0xFF},
                      ExampleCase{"max1617", Probe::SmbusByte, 0x18, 0xFE, 0xFF},
                      ExampleCase{"max1617a", Probe::SmbusByte, 0x4C, 0xFF, 0x01},
                      ExampleCase{"adm1021", Probe::SmbusByte, 0x18, 0xFE, 0x41},
                      ExampleCase{"adm1023", Probe::SmbusByte, 0x4C, 0xFF, 0x30},
                      ExampleCase{"gl523sm", Probe::SmbusByte, 0x19, 0xFE, 0x23},
                      ExampleCase{"thmc10", Probe::SmbusByte, 0x4E, 0xFE, 0x49},
                      ExampleCase{"lm83", Probe::SmbusByte, 0x18, 0x30, 51},
                      ExampleCase{"lm84", Probe::SmbusByte, 0x4D, 0x04, 0x00},
                      ExampleCase{"max1618", Probe::SmbusByte, 0x4D, 0xFF, 0x02},
                      ExampleCase{"max1619", Probe::SmbusByte, 0x4C, 0xFF, 0x04},
                      ExampleCase{"max1668", Probe::SmbusByte, 0x18, 0x04, 57},
                      ExampleCase{"max1805", Probe::SmbusByte, 0x1A, 0xFF, 0x05}),
    test::NameFrom<&ExampleCase::stem>());

}  // namespace
}  // namespace kelvora::test
