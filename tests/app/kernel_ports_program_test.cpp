// The program as a user runs it, on a simulated board whose kernel is a fake tree
// (KELVORA_KERNEL_ROOT): what `--info --json` prints and the lines on stderr.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

std::string Dir(const std::string& relative) {
    return std::string(KELVORA_TEST_DIR) + "/" + relative;
}

// One run of the program and what it must report. The number of held entries equals the number of
// lines in err, as a forced device is both listed and told.
struct Case {
    std::string name;
    std::string board;  // under tests/boards/
    std::string tree;   // under tests/fixtures/kernel/; empty: the variable is unset
    bool force;
    std::string err;    // stderr, whole
    std::string smbus;  // the Info page's SMBus field
    size_t held;        // entries of detected.kernel_held
    bool sensorsNone;   // the Sensors field reads "None"
};

// Shared by the qemu-piix4 and qemu-piix4-hidden trees: both must give the same refusal, word for
// word, with no remark about hidden addresses.
const std::string kQemuRefusal =
    "kelvora: not using the SMBus host at 0x0700-0x0707: the kernel's driver piix4_smbus "
    "holds it; --force-ports uses it anyway\n";

class KernelPortsProgram : public ::testing::TestWithParam<Case> {};

// Runs the built program once per case and compares stderr whole, so a missing, extra or reworded
// line fails, while the SMBus text, the held count and the Sensors field come from the JSON on
// stdout.
TEST_P(KernelPortsProgram, InfoShowsWhatWasUsed) {
    const Case& c = GetParam();
    std::vector<std::string> args = {"--board", Dir("boards/" + c.board), "--info", "--json"};
    if (c.force)
        args.emplace_back("--force-ports");
    // A name with no equals sign takes the variable out of the environment, so a value set where
    // the tests run cannot reach the program. The registry path lies in a directory that should
    // not exist, which keeps stored settings out of the run.
    const std::vector<std::string> env = {
        c.tree.empty() ? "KELVORA_KERNEL_ROOT"
                       : "KELVORA_KERNEL_ROOT=" + Dir("fixtures/kernel/" + c.tree),
        "KELVORA_REGISTRY=/nonexistent/kelvora-kernel-ports.reg"};
    const test::ProgramRun run = test::RunKelvora(args, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    // Warnings must stay on stderr: one mixed into stdout would make parse throw and fail the
    // test.
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["smbus"], c.smbus);
    EXPECT_EQ(j["detected"]["kernel_held"].size(), c.held);
    // Compares two truth values, so a case with sensors checks only that the field is not None,
    // without naming what it holds.
    EXPECT_EQ(j["sensors"] == "None", c.sensorsNone) << j["sensors"];
}

// The two PC87366 runs differ in more than wording. Refused, the monitor chip and the
// configuration ports give two entries; forced, the fan, voltage and temperature blocks join them,
// 2 + 3 = 5, and the Sensors field is no longer None. The SMBus host is used in both, with no
// line, as nothing holds it.
INSTANTIATE_TEST_SUITE_P(
    Runs, KernelPortsProgram,
    ::testing::Values(
        Case{"QemuPiix4HeldByPiix4Smbus", "kernel/qemu-piix4.json", "qemu-piix4", false,
             kQemuRefusal, "None", 1, true},
        Case{"QemuPiix4AsAnUnprivilegedReaderSeesIt", "kernel/qemu-piix4.json", "qemu-piix4-hidden",
             false, kQemuRefusal, "None", 1, true},
        Case{"QemuPiix4Forced", "kernel/qemu-piix4.json", "qemu-piix4", true,
             "kelvora: using the SMBus host at 0x0700-0x0707 although the kernel's driver "
             "piix4_smbus holds it (--force-ports)\n",
             "Intel 82371EB port 700h ", 1, true},
        Case{"QemuPiix4WithoutTheDriver", "kernel/qemu-piix4.json", "qemu-piix4-no-driver", false,
             "", "Intel 82371EB port 700h ", 0, true},
        Case{"SimulatedBoardWithoutAKernel", "kernel/qemu-piix4.json", "", false, "",
             "Intel 82371EB port 700h ", 0, true},
        Case{"Pc87366BesideAHiddenIt87", "chips/pc87366.json", "ich-it87-hidden", false,
             "kelvora: not using the ISA monitor chip at 0x0290-0x0297: the kernel's driver it87 "
             "holds it; --hwmon reads the kernel's sensors, --force-ports uses it anyway\n"
             "kelvora: not using the Super-I/O configuration ports at 0x002e-0x002f: the "
             "kernel's driver it87 holds it (its ports' addresses are hidden from this "
             "process); --hwmon reads the kernel's sensors, --force-ports uses it anyway\n",
             "Intel 82371EB port 5000h ", 2, true},
        Case{"Pc87366Forced", "chips/pc87366.json", "ich-it87-hidden", true,
             "kelvora: using the ISA monitor chip at 0x0290-0x0297 although the kernel's driver "
             "it87 holds it (--force-ports)\n"
             "kelvora: using the Super-I/O configuration ports at 0x002e-0x002f although the "
             "kernel's driver it87 holds it (its ports' addresses are hidden from this process) "
             "(--force-ports)\n"
             // With no address to place it87 by, every ISA block may be its own.
             "kelvora: using the PC87366 fan block at 0x0680-0x068f although the kernel's "
             "driver it87 holds it (its ports' addresses are hidden from this process) "
             "(--force-ports)\n"
             "kelvora: using the PC87366 voltage block at 0x06a0-0x06af although the kernel's "
             "driver it87 holds it (its ports' addresses are hidden from this process) "
             "(--force-ports)\n"
             "kelvora: using the PC87366 temperature block at 0x06c0-0x06cf although the "
             "kernel's driver it87 holds it (its ports' addresses are hidden from this process) "
             "(--force-ports)\n",
             "Intel 82371EB port 5000h ", 5, false}),
    test::CaseName{});

// Every kind of run on a simulated board meets the tree's kernel: the one-shot report,
// the virtual clock and the monitor on the real clock each tell the demo board's two
// held ranges once and read no chip.
struct RunCase {
    std::string name;
    std::vector<std::string> args;
    bool realClock;
};

class KernelPortsRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(KernelPortsRuns, TellTheHeldRangesOnce) {
    const RunCase& c = GetParam();
    // Fresh directories for each case: home takes the registry, the lock and the user's
    // directories, so a case shares no state with another or with a monitor the user already runs.
    test::TempDir home, work;
    const std::vector<std::string> env = {
        "KELVORA_KERNEL_ROOT=" + Dir("fixtures/kernel/piix4-w83781d"),
        "KELVORA_REGISTRY=" + home.File("r.reg"),
        "KELVORA_LOCK_DIR=" + home.path(),
        "HOME=" + home.path(),
        "XDG_RUNTIME_DIR=" + home.path(),
        "DISPLAY=",
        "WAYLAND_DISPLAY="};
    std::string out, err;
    // The monitor does not end by itself: the test waits for its warnings line, then sends SIGTERM
    // and expects exit code 0. EXPECT rather than ASSERT lets the signal go out and the output be
    // checked even when the wait fails. The text is copied because monitor is gone after this
    // block.
    if (c.realClock) {
        test::RunningKelvora monitor(c.args, env, work.path());
        EXPECT_TRUE(monitor.WaitFor("  warnings ", 1, 30)) << monitor.out << monitor.err;
        EXPECT_EQ(monitor.SignalAndWait(SIGTERM, 20), 0) << monitor.err;
        out = monitor.out;
        err = monitor.err;
    } else {
        const test::ProgramRun run = test::RunKelvora(c.args, env, work.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        out = run.out;
        err = run.err;
    }
    // Counting to exactly 1 catches a line told again by a later cycle as well as one not told at
    // all. Only the start of the line is matched; the newline count below rules out other lines.
    EXPECT_EQ(test::RunningKelvora::Count(err,
                                          "kelvora: not using the SMBus host at "
                                          "0x5000-0x5007: the kernel's driver piix4_smbus"),
              1)
        << err;
    EXPECT_EQ(test::RunningKelvora::Count(err,
                                          "kelvora: not using the ISA monitor chip at "
                                          "0x0290-0x0297: the kernel's driver w83781d"),
              1)
        << err;
    // Those two lines and nothing else.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

INSTANTIATE_TEST_SUITE_P(
    DemoBoard, KernelPortsRuns,
    ::testing::Values(RunCase{"Once", {"--once", "--json"}, false},
                      RunCase{"VirtualClock", {"--simulate", "10", "--ui", "none"}, false},
                      RunCase{"RealClockConsole", {"--ui", "console"}, true}),
    test::CaseName{});

}  // namespace
}  // namespace kelvora
