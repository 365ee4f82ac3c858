// Malformed monitor-chip entries give a BoardError that names the place and the fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/board_file.h"
#include "sim/board_reader.h"
#include "sim/chips/chip_route.h"
#include "support/test_names.h"

namespace kelvora::test {
namespace {

// One malformed device list and the text its error must contain. A list may hold valid entries
// ahead of the faulty one, which are there to be collided with.
struct ErrorCase {
    // Letters and digits, different in every row, since gtest wants unique test names made of such
    // characters.
    const char* name;
    // A "base" key marks an ISA entry; an entry without one is placed on the SMBus.
    const char* entries;  // one or more entries, placed in order
    const char* message;  // part of the error text
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << nlohmann::json::parse(c.entries).dump();  // one line
}

// In rows with two entries the order selects the message. A W83782D at 0x2D also occupies 0x48 and
// 0x49: placed second, it reports its sub-client address as taken; placed first, it makes the
// later generic device at 0x48 the duplicate. Likewise the second ISA chip at 0x290 fails on port
// 0x295, which is base plus 5.
const ErrorCase kCases[] = {
    {"UnknownKey", R"([{"base": "0x290", "chip": "LM78", "colour": "red"}])",
     "/isa/0/colour: unknown key \"colour\""},
    {"UnknownChip", R"([{"base": "0x290", "chip": "LM77"}])", "unknown chip \"LM77\""},
    {"Lm80OnAnIsaBase", R"([{"base": "0x290", "chip": "LM80"}])", "LM80 cannot sit on an ISA base"},
    {"Gl520smOnAnIsaBase", R"([{"base": "0x290", "chip": "GL520SM"}])",
     "cannot sit on an ISA base"},
    {"BaseNotAMultipleOf8", R"([{"base": "0x295", "chip": "LM78"}])",
     "an ISA monitor base is a multiple of 8"},
    {"PortTaken", R"([{"base": "0x290", "chip": "LM78"}, {"base": "0x290", "chip": "W83782D"}])",
     "port 0x295 is already taken"},
    {"BanksOnAnLm78", R"([{"address": "0x2D", "chip": "LM78", "banks": {"1": {}}}])",
     "unknown key \"banks\""},
    {"NoRegisterInBank3", R"([{"base": "0x290", "chip": "W83782D", "banks": {"3": {"0x50": 1}}}])",
     "no register 0x50 in bank 3"},
    {"BankedRegisterOutsideTheBank",
     R"([{"base": "0x290", "chip": "W83782D", "banks": {"1": {"0x60": 1}}}])",
     "banked registers are 0x50 to 0x5F"},
    {"BankOutOfRange", R"([{"base": "0x290", "chip": "W83782D", "banks": {"9": {}}}])",
     "a bank is 1 to 7"},
    {"Lm80HasNoRegister40", R"([{"address": "0x2D", "chip": "LM80", "registers": {"0x40": 1}}])",
     "the LM80 has no register 0x40"},
    {"RegisterValueOutOfRange",
     R"([{"address": "0x2D", "chip": "LM78", "registers": {"0x20": 256}}])", "out of range"},
    {"RegisterNotANumber", R"([{"address": "0x2D", "chip": "LM78", "registers": {"twenty": 1}}])",
     "is not a register number"},
    {"Lm78HasNoIn7", R"([{"address": "0x2D", "chip": "LM78", "inputs": {"in7": 1}}])",
     "the LM78 has no input \"in7\" (its inputs: in0, in1"},
    {"InputNotANumber", R"([{"address": "0x2D", "chip": "LM78", "inputs": {"in0": "high"}}])",
     "expected a number"},
    {"Lm87InputsShareARegister",
     R"([{"address": "0x2D", "chip": "LM87", "inputs": {"in0": 2.5, "temp3": 40}}])",
     "share one register"},
    {"TwoChipsWithOneId",
     R"([{"address": "0x2D", "chip": "W83782D", "id": "a"}, {"address": "0x2E", "chip": "LM87", "id": "a"}])",
     "two devices with id \"a\""},
    {"TwoSensorsWithOneId",
     R"([{"address": "0x48", "chip": "LM75", "id": "t"}, {"address": "0x49", "chip": "LM75", "id": "t"}])",
     "two devices with id \"t\""},
    {"GenericAndChipWithOneId",
     R"([{"address": "0x50", "id": "g"}, {"address": "0x2D", "chip": "LM87", "id": "g"}])",
     "two devices with id \"g\""},
    {"SubClientAddressTaken",
     R"([{"address": "0x49", "chip": "generic"}, {"address": "0x2D", "chip": "W83782D"}])",
     "sub-client address 0x49 (from register 0x4A) is already taken"},
    {"TwoDevicesAtOneAddress",
     R"([{"address": "0x2D", "chip": "W83782D"}, {"address": "0x48", "chip": "generic"}])",
     "two SMBus devices at the same address"},
};

// Instantiation prefixes this suite, giving Entries/BoardErrors, so the plain TEST further down
// can use the name BoardErrors without a clash.
class BoardErrors : public ::testing::TestWithParam<ErrorCase> {};

// Places the entries one at a time on an empty machine, without the board loader, and expects one
// of them to throw.
TEST_P(BoardErrors, NameTheFault) {
    const ErrorCase& c = GetParam();
    sim::Machine m;
    const nlohmann::json entries = nlohmann::json::parse(c.entries);
    try {
        for (size_t i = 0; i < entries.size(); ++i) {
            const bool isa = entries[i].contains("base");
            // The path is assembled by hand in the form the loader reports, with the index of the
            // entry in its list: the first row yields /isa/0, and the reader adds /colour.
            const sim::BoardNode node(entries[i], "b.json",
                                      std::string(isa ? "/isa/" : "/smbus/") + std::to_string(i));
            isa ? sim::AddIsaDevice(m, node) : sim::AddSmbusDevice(m, node);
        }
        // Reached only if every entry was accepted. FAIL records the failure and returns; an
        // exception other than BoardError is not caught here and gtest reports it as a failure.
        FAIL() << "no error for " << c.entries;
    } catch (const sim::BoardError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        // The place must lead the message, file name first, whatever the fault is.
        EXPECT_THAT(e.what(), ::testing::StartsWith("b.json: /"));
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, BoardErrors, ::testing::ValuesIn(kCases), test::CaseName());

// Here the loader itself walks the file, so this covers the path it builds, from the array index
// down to the input name.
TEST(BoardErrors, WholeBoardFileNamesTheEntry) {
    try {
        sim::LoadBoardText(
            R"({"isa": [{"base": "0x290", "chip": "W83782D", "inputs": {"fan4": 1}}]})", "w.json");
        FAIL();
    } catch (const sim::BoardError& e) {
        EXPECT_THAT(e.what(),
                    ::testing::HasSubstr("w.json: /isa/0/inputs/fan4: the W83782D has no input"));
    }
}

}  // namespace
}  // namespace kelvora::test
