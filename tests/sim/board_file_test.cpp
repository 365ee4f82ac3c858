// Board files that are not what they claim to be: malformed JSON, keys given twice,
// inputs no part can take, presets that name programs, files that are not files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/board_loader.h"
#include "platform/registry_ops.h"
#include "sim/board_file.h"
#include "sim/board_reader.h"
#include "sim/registry_presets.h"
#include "support/memory_registry.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

// One board text that must be refused. The name labels the generated test, and the message need
// only occur somewhere in the error, so a row can leave out the parts it does not care about.
struct RefusedBoard {
    const char* name;
    const char* text;
    const char* message;  // part of the one-line error
};

class RefusedBoards : public ::testing::TestWithParam<RefusedBoard> {};

// FAIL returns from the test and throws nothing, so an accepted board cannot end up in the catch
// block. An exception of another type is not caught here and is reported by gtest as a failure.
TEST_P(RefusedBoards, GiveOneLineNamingTheFault) {
    const RefusedBoard& c = GetParam();
    try {
        sim::LoadBoardText(c.text, "b.json");
        FAIL() << "accepted: " << c.text;
    } catch (const sim::BoardError& e) {
        const std::string what = e.what();
        // The error has to start with the name given to LoadBoardText, which tells the user which
        // board is meant even when the fault lies deep inside it.
        EXPECT_EQ(what.rfind("b.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
}

// The rows cover different stages of the load. 1e400 is beyond what a double can hold and fails
// while the number is parsed; 1e19 parses and is refused later, with the path of the input. Paths
// count from 0, so /isa/1 is the second chip. In the first row the reported column 18 is the last
// character of 1E801 on the second line. gtest needs names that are unique within the suite and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Boards, RefusedBoards,
    ::testing::Values(
        RefusedBoard{"OverflowingExponent", "{\"name\": \"x\",\n \"nt_major\": 1E801}",
                     "number overflow parsing '1E801' at line 2, column 18"},
        RefusedBoard{"OverflowingInput",
                     R"({"isa": [{"base": "0x290", "chip": "LM78", "inputs": {"in0": 1e400}}]})",
                     "number overflow parsing '1e400'"},
        RefusedBoard{"TopLevelKeyTwice", R"({"name": "a", "platform": "nt", "name": "b"})",
                     "top level: duplicate key \"name\""},
        RefusedBoard{"NestedKeyTwice",
                     R"({"isa": [{"base": "0x290", "chip": "LM78"},
                                 {"base": "0x298", "chip": "LM78", "base": "0x2A0"}]})",
                     "/isa/1: duplicate key \"base\""},
        RefusedBoard{"InputKeyTwice",
                     R"({"isa": [{"base": "0x290", "chip": "LM78",
                                  "inputs": {"in0": 1.5, "in0": 2.0}}]})",
                     "/isa/0/inputs: duplicate key \"in0\""},
        RefusedBoard{"HugeVolts",
                     R"({"isa": [{"base": "0x290", "chip": "W83782D", "inputs": {"in0": 1e19}}]})",
                     "/isa/0/inputs/in0: input \"in0\" = 1e+19 is far outside what the W83782D"},
        RefusedBoard{"HugeDegrees",
                     R"({"isa": [{"base": "0x290", "chip": "LM78", "inputs": {"temp1": 1e19}}]})",
                     "input \"temp1\" = 1e+19"},
        RefusedBoard{"HugeNegativeDegreesOnAnAddOnSensor",
                     R"({"smbus_host": {"type": "piix4", "base": "0x5000"},
                         "smbus": [{"address": "0x48", "chip": "LM75", "inputs": {"temp": -1e19}}]})",
                     "/smbus/0/inputs/temp: input \"temp\" = -1e+19"},
        RefusedBoard{"HugeInputInTheTimeline",
                     R"({"isa": [{"base": "0x290", "chip": "LM78", "id": "m"}],
                         "timeline": [{"at": 5, "device": "m", "inputs": {"in4": 1e19}}]})",
                     "/timeline/0/inputs/in4: input \"in4\" = 1e+19"},
        RefusedBoard{"WarningProgramPreset", R"({"registry": {"WarningExecPath": "/tmp/x"}})",
                     "/registry/WarningExecPath: a board's presets never name a program"},
        RefusedBoard{"CriticalProgramPresetInAnyCase",
                     R"({"registry": {"criticalexecpath": "/tmp/x"}})", "never name a program"},
        RefusedBoard{"TempUnitsOfTwoCharacters", R"({"registry": {"TempUnits": "CF"}})",
                     "TempUnits is one character"},
        RefusedBoard{"TempUnitsBeyondAByte", R"({"registry": {"TempUnits": 300}})", "out of range"},
        RefusedBoard{"VoltNominalAsText", R"({"registry": {"VoltNominal2": "high"}})",
                     "is not one"}),
    test::CaseName());

// An overloaded input saturates the part as on the real board; only a value no
// count can hold is refused.
TEST(BoardInputs, AnOverloadSaturatesAndIsNoError) {
    // 9.5 and 200 are high but still become a count, in contrast to the 1e19 of the refused
    // boards. The test asks for no more than a load without an exception.
    EXPECT_NO_THROW(sim::LoadBoardText(
        R"({"isa": [{"base": "0x290", "chip": "W83782D", "inputs": {"in0": 9.5, "temp1": 200}}]})",
        "b.json"));
}

// What the settings store reads from a board's presets of the two binary values.
TEST(BoardPresets, TempUnitsAndVoltNominalAreTheBinaryValuesTheSettingsHold) {
    // The three rows write the same two settings in different ways. 67 is the character code of
    // 'C' and 0x46 that of 'F'; the row in lower case shows that names match whatever their case.
    const struct {
        const char* name;
        const char* registry;
        char units;
        double nominal2;
    } cases[] = {
        {"character", R"({"TempUnits": "F", "VoltNominal2": 2.5})", 'F', 2.5},
        {"byte", R"({"tempunits": 67, "voltnominal2": 5})", 'C', 5.0},
        {"hexadecimal byte and text number", R"({"TempUnits": "0x46", "VoltNominal2": "3"})", 'F',
         3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = sim::LoadBoardText(std::string(R"({"registry": )") + c.registry + "}", "b.json");
        // The store beneath the presets is empty, so whatever is read below must come from the
        // board.
        test::MemoryRegistry store;
        sim::PresetRegistry presets(store, m->registry);
        char units = 0;
        double nominal = 0;
        ASSERT_EQ(ReadBinaryValue(presets, "TempUnits", &units, 1), 1);
        EXPECT_EQ(units, c.units);
        ASSERT_EQ(ReadBinaryValue(presets, "VoltNominal2", &nominal, sizeof nominal), 1);
        EXPECT_EQ(nominal, c.nominal2);
        uint32_t type = 0;
        std::vector<uint8_t> data;
        // Looks at the raw value as well: a preset written as the integer 5 or the text "3" must
        // still arrive as an 8-byte binary double, not as a DWORD or a text.
        ASSERT_TRUE(presets.QueryValue("VoltNominal2", type, data));
        EXPECT_EQ(type, kRegBinary);
        EXPECT_EQ(data.size(), 8u);
    }
}

// Runs `f` in a child process that must finish within `seconds`: a read that waits
// forever (a FIFO nobody writes) fails the case instead of stopping the suite.
template <typename F>
void FinishesInAChild(F f, unsigned seconds = 20) {
    const pid_t child = ::fork();
    // A failed ASSERT returns from this helper and not from the calling test, so a loop over
    // several cases goes on to the next one.
    ASSERT_GE(child, 0);
    // An alarm that runs out kills the child through SIGALRM. Its result travels as the exit
    // status, because a gtest failure recorded in the child would not reach the parent. _exit
    // skips the exit handlers and leaves inherited output buffers unflushed, so nothing is printed
    // twice.
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status))
        << "the load did not end (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    // The -1 stands for a child ended by a signal; it can never equal 0, so that case fails here
    // too.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

TEST(BoardFiles, OnlyRegularFilesOfAtMostOneMebibyte) {
    test::TempDir dir;
    const std::string fifo = dir.File("fifo.json");
    // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does here.
    // This is the case the child process and its time limit are for.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir.File("large.json");
    // Valid JSON apart from its size: 1,048,576 letters plus 12 characters around them make
    // 1,048,588 bytes, just above the limit. A refusal can therefore come from the size alone.
    test::WriteText(large, "{\"name\": \"" + std::string(1 << 20, 'x') + "\"}");
    const std::string subdir = dir.File("dir.json");
    ASSERT_EQ(::mkdir(subdir.c_str(), 0700), 0);
    // /dev/zero never ends and reports no useful size, so it has to be turned down by its file
    // type and not by counting bytes.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {subdir, "is not a regular file"},
        {large, "is larger than 1 MiB"},
        {dir.File("missing.json"), "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FinishesInAChild([&] {
            try {
                static_cast<void>(LoadBoard(c.path));  // throws
            } catch (const sim::BoardError& e) {
                // The whole message must match, path included. A different message or an accepted
                // file gives false, which the child turns into exit status 1.
                return std::string(e.what()) == c.path + ": " + c.message;
            }
            return false;
        });
    }
}

// Printed as it is, the second half of the name would look like a message of its own. The error
// must show the name in quotes with the break written as a backslash and an n, which is what the
// doubled backslash below searches for.
TEST(BoardFiles, ANameWithALineBreakStaysOnOneLine) {
    try {
        static_cast<void>(LoadBoard("demo\nkelvora: forged line"));
        FAIL() << "accepted";
    } catch (const sim::BoardError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        EXPECT_NE(what.find("\"demo\\nkelvora: forged line\""), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace kelvora
