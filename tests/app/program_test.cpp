// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/private_home.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

// The path has to be absolute, because the program is started with a scratch directory as its
// current one. It ends in a slash so that the cases can append a name such as "cpu/no_cpuid.json"
// directly.
const std::string kBoards = std::string(KELVORA_TEST_DIR) + "/boards/";

// Runs the program with its registry, configuration, lock files and single-instance
// lock confined to a fresh directory, and the current directory in another.
struct Sandbox {
    // Keeping the two directories apart lets a test tell a file dropped in the current directory
    // from one written to the user's own places.
    test::TempDir home, work;
    // The arguments go without the program's name. The registry file is placed directly in home
    // under a name containing "registry", and the check that --info creates none searches for that
    // word. Running twice on one Sandbox shares both directories, so a later run can find what an
    // earlier one left.
    test::ProgramRun Run(const std::vector<std::string>& args) {
        return test::RunKelvora(
            args,
            test::PrivateHomeEnv(home.path(),
                                 {"KELVORA_REGISTRY=" + home.path() + "/registry.reg"}),
            work.path());
    }
};

// The first four members are given by each row. The sensors text defaults to "None", so rows for
// boards on which no sensor is expected can leave it out.
struct InfoCase {
    std::vector<std::string> args;
    const char* name;
    const char* details;
    const char* smbus;
    const char* sensors = "None";
};

// The Info page's first three fields as JSON, in UTF-8 (the micro sign as U+00B5).
TEST(InfoCommand, PrintsTheFieldsOfTheInfoPage) {
    // "-nosmbus" alone runs on the default demo board: the SMBus field becomes "None" and the LM75
    // on that bus disappears, while the W83782D on the ISA port stays. "-NOSMBUS" is not the
    // switch, so its row expects the same fields as "--board demo". The space after "port 5000h "
    // is part of the field when the controller is enabled, and trimming it from a row would make
    // the comparison fail.
    const InfoCase cases[] = {
        {{"--board", kBoards + "cpu/intel_pentium3e.json"},
         "GenuineIntel Pentium III E",
         "Family 6 Model 8 Stepping 3, 1.65V",
         "None"},
        {{"--board", kBoards + "cpu/amd_k6_2_cxt.json"},  // a 9x board
         "AuthenticAMD K6-2 CXT",
         "Family 5 Model 8 Stepping 12, 2.20V",
         "None"},
        {{"--board", kBoards + "cpu/cyrix_via_c3.json"},
         "CyrixInstead VIA Cyrix III",
         "Family 6 Model 5 Stepping 2, 2.20V",
         "None"},
        {{"--board", kBoards + "cpu/idt_winchip2.json"},
         "CentaurHauls WinChip 2",
         "Family 5 Model 8 Stepping 5, 3.30V",
         "None"},
        {{"--board", kBoards + "cpu/nexgen_unknown.json"},
         "NexGenDriven Unknown",
         "Family 5 Model 6 Stepping 2, 0.00V",
         "None"},
        {{"--board", kBoards + "cpu/no_cpuid.json"},
         "CPUID not supported",
         "CPUID not supported",
         "None"},
        {{"--board", kBoards + "info/piix4_disabled.json"},
         "GenuineIntel Pentium II .28\u00B5",
         "Family 6 Model 3 Stepping 3, 2.80V",
         "Intel 82371AB port FFF8h (disabled)"},
        {{"--board", "demo"},
         "GenuineIntel Pentium III E",
         "Family 6 Model 8 Stepping 3, 1.65V",
         "Intel 82371EB port 5000h ",
         "W83782D ISA port 290h\nLM75 SMBus address 49h\n"},
        {{"-nosmbus"},
         "GenuineIntel Pentium III E",
         "Family 6 Model 8 Stepping 3, 1.65V",
         "None",
         "W83782D ISA port 290h\n"},
        {{"--board", kBoards + "info/chip_and_lm75.json"},
         "AuthenticAMD Athlon .25\u00B5",
         "Family 6 Model 1 Stepping 2, 1.60V",
         "Intel 82371EB port 5000h ",
         "SiS5595 ISA port 290h\nLM75 SMBus address 4Fh\n"},
        {{"--board", kBoards + "info/chip_and_lm75.json", "-nosmbus"},
         "AuthenticAMD Athlon .25\u00B5",
         "Family 6 Model 1 Stepping 2, 1.60V",
         "None",
         "SiS5595 ISA port 290h\n"},
        {{"-NOSMBUS"},
         "GenuineIntel Pentium III E",
         "Family 6 Model 8 Stepping 3, 1.65V",
         "Intel 82371EB port 5000h ",
         "W83782D ISA port 290h\nLM75 SMBus address 49h\n"},
    };
    for (const InfoCase& c : cases) {
        // The row is const, so its arguments are copied before the two options are added. They go
        // at the end, which keeps the board or legacy word at the front for the trace.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--info", "--json"});
        // The second word is read from args, which already holds the two added options, so a row
        // with a single argument shows "--info" there.
        SCOPED_TRACE(args.front() + " " + (args.size() > 1 ? args[1] : ""));
        // A new Sandbox for each row means the file checks below see only what this one run wrote.
        Sandbox box;
        const test::ProgramRun run = box.Run(args);
        // Stopping here keeps the parser from being given empty output, on which it would throw
        // and hide the message printed on stderr.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto j = nlohmann::json::parse(run.out);
        // at() throws when a key is missing, so a field that vanished from the report fails the
        // test instead of comparing as null.
        EXPECT_EQ(j.at("name"), c.name);
        EXPECT_EQ(j.at("details"), c.details);
        EXPECT_EQ(j.at("smbus"), c.smbus);
        EXPECT_EQ(j.at("sensors"), c.sensors);
        EXPECT_TRUE(j.at("detected").is_object());
        // --info writes no file: not in the current directory, not in the configuration.
        EXPECT_EQ(test::FilesBelow(box.work.path()), std::vector<std::string>{});
        // The home directory need not be empty, since --info takes the bus mutexes as lock files
        // there. So the names are searched for "registry" instead of expecting no files at all.
        for (const std::string& f : test::FilesBelow(box.home.path()))
            EXPECT_EQ(f.find("registry"), std::string::npos) << f;
    }
}

// The SMBus field through the whole program on a board for every row of the
// south-bridge search, with its disabled and hidden variants.
TEST(InfoCommand, SmbusFieldOnEverySouthBridgeBoard) {
    // A board is given by its bare file name, and the directory and ".json" are added below.
    // Disabled controllers are expected at port FFF8h, except ali_no_base, which must show 0h. The
    // row piix4_and_via holds two bridges, yet the field has to name just one, the Intel part.
    struct Case {
        const char* board;
        const char* smbus;
    } cases[] = {
        {"piix4_82371ab", "Intel 82371AB port 5000h "},
        {"piix4_82371eb", "Intel 82371EB port 5000h "},
        {"piix4_82371ab_host_disabled", "Intel 82371AB port FFF8h (disabled)"},
        {"piix4_82371eb_io_disabled", "Intel 82371EB port FFF8h (disabled)"},
        {"ich_82801aa", "Intel 82801AA port EF00h "},
        {"ich_82801ab", "Intel 82801AB port EF00h "},
        {"ich_82801ba", "Intel 82801BA port EF00h "},
        {"ich_82801bam", "Intel 82801BAM port EF00h "},
        {"ich_82801ba_unhidden", "Intel 82801BA port EF00h "},
        {"ich_82801ba_stays_hidden", "Intel 82801BA port FFF8h (disabled)"},
        {"ich_82801ba_no_smbus_function", "Intel 82801BA port FFF8h (disabled)"},
        {"ich_82801ab_host_disabled", "Intel 82801AB port FFF8h (disabled)"},
        {"slc90e66", "SMSC SLC90E66 port 5000h "},
        {"osb4", "Reliance OSB4 port 580h "},
        {"osb4_host_disabled", "Reliance OSB4 port FFF8h (disabled)"},
        {"via_vt82c596a", "VIA VT82C596A port 6000h "},
        {"via_vt82c596a_host_disabled", "VIA VT82C596A port FFF8h (disabled)"},
        {"via_3050_rev20", "VIA VT82C596B port 5000h "},
        {"via_vt82c596b", "VIA VT82C596B port 5000h "},
        {"via_vt82c686a", "VIA VT82C686A port 5000h "},
        {"via_vt82c686b", "VIA VT82C686B port 5000h "},
        {"via_vt8233", "VIA VT8233 port E800h "},
        {"amd_755", "AMD-755 port 5000h "},
        {"amd_756", "AMD-756 port 5000h "},
        {"amd_766", "AMD-766 port 5000h "},
        {"amd_756_host_disabled", "AMD-756 port FFF8h (disabled)"},
        {"ali_m1533", "ALi M1533 port E800h "},
        {"ali_m1543c_b1", "ALi M1543C B1 port E800h "},
        {"ali_pmu_hidden", "ALi M1543C port E800h "},
        {"ali_pmu_hidden_b1", "ALi M1543C B1 port E800h "},
        {"ali_pmu_missing", "ALi M1543C port FFF8h (disabled)"},
        {"ali_command_writable", "ALi M1533 port FFF8h (disabled)"},
        {"ali_m1535", "ALi M1535 port 8000h "},
        {"ali_m1535_host_disabled", "ALi M1535 port FFF8h (disabled)"},
        {"ali_base_bridge_locked", "ALi M1533 port E800h "},
        {"ali_base_pmu_locked", "ALi M1543C port E800h "},
        {"ali_host_disabled", "ALi M1533 port FFF8h (disabled)"},
        {"ali_no_base", "ALi M1543C port 0h (disabled)"},
        {"piix4_and_via", "Intel 82371EB port 5000h "},
        {"no_south_bridge", "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        Sandbox box;
        const test::ProgramRun run =
            box.Run({"--board", kBoards + "smbus/" + c.board + ".json", "--info", "--json"});
        // A failure ends the whole test, so the boards after it are not tried; the trace names the
        // board that stopped it.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out).at("smbus"), c.smbus);
    }
}

TEST(InfoCommand, TextFollowsThePageLayout) {
    Sandbox box;
    const test::ProgramRun run =
        box.Run({"--board", kBoards + "info/piix4_disabled.json", "--info"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The text is compared whole, so the order of the lines, the column widths and the last
    // newline are all fixed. A single sensor line, here "None", is followed directly by the end of
    // the output.
    EXPECT_EQ(run.out,
              "CPU information\n"
              "  Name     GenuineIntel Pentium II .28\u00B5\n"
              "  Details  Family 6 Model 3 Stepping 3, 2.80V\n"
              "System information\n"
              "  SMBus    Intel 82371AB port FFF8h (disabled)\n"
              "  Sensors  None\n");
    // A text of several lines continues under its label.
    const test::ProgramRun two =
        box.Run({"--board", kBoards + "info/chip_and_lm75.json", "--info"});
    ASSERT_EQ(two.exitCode, 0) << two.err;
    // Continuation lines are indented by 11 columns: two spaces, the seven letters of "Sensors"
    // and two more spaces. Only this part is searched for, as the rest of the layout is settled by
    // the comparison above.
    EXPECT_NE(two.out.find("  Sensors  SiS5595 ISA port 290h\n"
                           "           LM75 SMBus address 4Fh\n"),
              std::string::npos)
        << two.out;
}

// Every way the program refuses or fails, with its exit code and its one message.
TEST(Program, ExitCodesAndMessages) {
    // Exit code 1 goes with a board whose driver cannot be opened, and 2 with a command line or
    // board that is refused. The prefix differs as well, "Kelvora:" for the first and "kelvora:"
    // for the second. A null err means the exact text is left open and only its form is checked;
    // such a row must have the board as its second argument, because the check below reads
    // args[1].
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;  // the whole of stderr
    } cases[] = {
        {{"--board", kBoards + "info/nt_without_driver.json", "--info"},
         1,
         "Kelvora: Unable to open giveio.sys driver\n"},
        {{"--board", kBoards + "info/nt_without_driver.json", "--info", "--json"},
         1,
         "Kelvora: Unable to open giveio.sys driver\n"},
        {{"--frobnicate"},
         2,
         "kelvora: unknown option \"--frobnicate\" (kelvora --help lists the options)\n"},
        {{"--info", "--bogus", "-nosmbus"},
         2,
         "kelvora: unknown option \"--bogus\" (kelvora --help lists the options)\n"},
        {{"--board", kBoards + "bad/unknown_key.json", "--info"}, 2, nullptr},
        {{"--board", kBoards + "bad/not_json.json", "--info"}, 2, nullptr},
        {{"--board", kBoards + "bad/not_json.json"}, 2, nullptr},
        {{"--board", kBoards + "bad/missing.json", "--info"}, 2, nullptr},
        {{"--board", "no-such-board", "--info"}, 2, nullptr},
        {{"--board", kBoards + "info/nt_without_driver.json", "--once"},
         1,
         "Kelvora: Unable to open giveio.sys driver\n"},
        {{"--board", kBoards + "bad/unknown_key.json", "--once"}, 2, nullptr},
        {{"--board", kBoards + "info/nt_without_driver.json", "--simulate", "5"},
         1,
         "Kelvora: Unable to open giveio.sys driver\n"},
        {{"--board", kBoards + "info/nt_without_driver.json", "--ui", "none"},
         1,
         "Kelvora: Unable to open giveio.sys driver\n"},
        {{"--board", kBoards + "bad/unknown_key.json", "--simulate", "5"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
        Sandbox box;
        const test::ProgramRun run = box.Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Standard output stays empty on each failure, also with "--json", so a caller reading it
        // does not get half a report.
        EXPECT_EQ(run.out, "");
        if (c.err != nullptr) {
            EXPECT_EQ(run.err, c.err);
        } else {
            // A board that cannot be loaded: one line that names it.
            EXPECT_EQ(run.err.rfind("kelvora: ", 0), 0u) << run.err;
            // The first newline must be the last character, which allows one line only. For an
            // empty text both sides would wrap to the same largest value and compare equal; the
            // prefix check before this is what rejects that case.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            const std::string& board = c.args[1];
            // Only the last part of the path is looked for, such as "missing.json". For
            // "no-such-board" there is no slash: rfind gives npos, adding 1 wraps to 0, and the
            // whole name is kept.
            const std::string named = board.substr(board.rfind('/') + 1);
            EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
        }
    }
}

// Every command that touches the buses takes the two named mutexes as lock files. On
// a simulated board they are the board's own, in the user's runtime directory: the
// shared place ($KELVORA_LOCK_DIR), where other programs lock the real machine's buses,
// gets none.
TEST(Program, BusMutexesOfASimulatedBoardAreLockFilesOfItsOwn) {
    // No row names a board, so each command runs on the default one, and that is why the lock
    // files are expected under "demo".
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--info"}, {"--once"}, {"--simulate", "5"}}) {
        SCOPED_TRACE(args.front());
        Sandbox box;
        const test::ProgramRun run = box.Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The listing gives paths relative to home, and std::find compares whole entries. A lock
        // under "kelvora-boards/demo/" therefore does not count as the same name directly in home,
        // and the two checks below stay independent.
        const std::vector<std::string> files = test::FilesBelow(box.home.path());
        for (const char* lock : {"Access_SMBUS.HTP.Method.lock", "Access_ISA.HTP.Method.lock"}) {
            const std::string own = std::string("kelvora-boards/demo/") + lock;
            EXPECT_TRUE(std::find(files.begin(), files.end(), own) != files.end()) << own;
            EXPECT_TRUE(std::find(files.begin(), files.end(), lock) == files.end()) << lock;
        }
    }
}

// The table of exit codes asks only that the board's file be named. Here the message must also
// hold "stepping" and "cpu", so that someone editing a board can find the key at fault and the
// object it is in.
TEST(Program, BoardErrorsNameThePlaceAndTheFault) {
    Sandbox box;
    const test::ProgramRun run = box.Run({"--board", kBoards + "bad/unknown_key.json", "--info"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("stepping"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cpu"), std::string::npos) << run.err;
}

TEST(Program, VersionHelpAndBoardList) {
    Sandbox box;
    test::ProgramRun run = box.Run({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Kelvora 1.30\n");

    run = box.Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // These are searched for as exact pieces of the help text, value names included, so renaming
    // "SECONDS" or "DIR" there needs the same change here.
    for (const char* option :
         {"--board NAME|FILE", "--list-boards", "--hardware", "--registry FILE", "--info [--json]",
          "--once [--json]", "--ui tray|console|none", "--simulate SECONDS", "--start-time",
          "--trace", "--render DIR", "--actions FILE", "-nosmbus"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }

    run = box.Run({"--list-boards"});
    EXPECT_EQ(run.exitCode, 0);
    // A newline is put in front so that "demo" is found at the start of a line even when it is the
    // first one. The space after it keeps a longer name that begins with "demo" from matching.
    EXPECT_NE(("\n" + run.out).find("\ndemo "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Demo board"), std::string::npos) << run.out;
}

// --once goes to the one-cycle report on the board the command line names.
TEST(Program, OnceRunsOnTheChosenBoard) {
    Sandbox box;
    const test::ProgramRun run =
        box.Run({"--board", kBoards + "cpu/no_cpuid.json", "--once", "--json", "-nosmbus"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    // The count is nine although --info finds no sensors on this board: the report has an entry
    // for each of volt0 to volt8, whether or not a chip is there to read them.
    EXPECT_EQ(j.at("voltages").size(), 9u);
    EXPECT_EQ(test::FilesBelow(box.work.path()), std::vector<std::string>{});
}

// `--info --json` and `--once --json` are written by one writer in one layout: each
// text is what the library writes at an indent of two for the document it holds.
TEST(Program, InfoAndOnceJsonShareOneLayout) {
    Sandbox box;
    for (const char* command : {"--info", "--once"}) {
        SCOPED_TRACE(command);
        const test::ProgramRun run =
            box.Run({"--board", kBoards + "info/chip_and_lm75.json", command, "--json"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The ordered variant keeps the keys in the order of the text. The plain json type sorts
        // them by name, so writing it out again could differ from the output even when the layout
        // is right.
        const auto j = nlohmann::ordered_json::parse(run.out);
        // Parsing and writing again must give back the same bytes, which pins the indent, the
        // escapes and the form of the numbers. The library's dump has no final newline, so it is
        // added here.
        EXPECT_EQ(run.out, j.dump(2) + "\n");
        // An empty object or a bare value would also survive the round trip. Asking for an opening
        // brace and a first key indented by two rules those out.
        EXPECT_EQ(run.out.rfind("{\n  \"", 0), 0u) << run.out;
    }
}

}  // namespace
}  // namespace kelvora
