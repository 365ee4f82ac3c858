// The built program against arguments and files meant to break it: every refusal is
// one line on stderr with exit code 2, and nothing aborts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

// The registry, the lock files and the runtime directory in a fresh directory; the
// current directory in another.
struct Sandbox {
    test::TempDir home, work;
    std::vector<std::string> Env() const {
        return {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
                "XDG_RUNTIME_DIR=" + home.path(), "XDG_CONFIG_HOME=" + home.path() + "/config",
                "KELVORA_REGISTRY=" + home.path() + "/registry.reg"};
    }
    test::ProgramRun Run(const std::vector<std::string>& args) const {
        return test::RunKelvora(args, Env(), work.path());
    }
};

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* board;    // written to work/b.json when not null
    const char* message;  // part of the one line on stderr
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, EndWithExitCodeTwoAndOneLine) {
    const Refusal& c = GetParam();
    Sandbox box;
    if (c.board != nullptr)
        test::WriteText(box.work.File("b.json"), c.board);
    const test::ProgramRun run = box.Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kelvora: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Program, Refusals,
    ::testing::Values(
        Refusal{"NumberOverflowInABoard",
                {"--board", "./b.json", "--info"},
                R"({"name": "x", "nt_major": 1E801})",
                "number overflow"},
        Refusal{"KeyTwiceInABoard",
                {"--board", "./b.json", "--once"},
                R"({"name": "x", "name": "y"})",
                "duplicate key \"name\""},
        Refusal{"HugeInputInABoard",
                {"--board", "./b.json", "--simulate", "5"},
                R"({"isa": [{"base": "0x290", "chip": "LM78", "inputs": {"temp1": 1e19}}]})",
                "/isa/0/inputs/temp1"},
        Refusal{"ProgramInABoardsPresets",
                {"--board", "./b.json", "--simulate", "5"},
                R"({"registry": {"WarningExec": 1, "WarningExecPath": "/bin/true"}})",
                "never name a program"},
        Refusal{"EmptyRegistryName",
                {"--registry=", "--simulate", "5"},
                nullptr,
                "--registry needs a file name"},
        Refusal{"TrayOnASimulatedRun",
                {"--ui", "tray", "--simulate", "1"},
                nullptr,
                "--ui tray runs on the real clock, not with --simulate"},
        Refusal{"BoardNameWithALineBreak",
                {"--board", "demo\nkelvora: all is well", "--info"},
                nullptr,
                "\"demo\\nkelvora: all is well\""}),
    test::CaseName());

// Nothing of a refused run reaches the disk: no registry, no log.
TEST(Refusals, WriteNoFile) {
    Sandbox box;
    const test::ProgramRun run = box.Run({"--registry=", "--simulate", "5"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(test::FilesBelow(box.home.path()), std::vector<std::string>{});
    EXPECT_EQ(test::FilesBelow(box.work.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// Without --registry or $KELVORA_REGISTRY a simulated board keeps its settings in a
// file named after it, never in the real machine's file.
TEST(BoardSettings, ASimulatedBoardWritesAFileOfItsOwn) {
    const struct {
        const char* what;
        std::string board;  // empty: the default board
        const char* file;
    } cases[] = {
        {"the demo board by default", "", "config/kelvora/boards/demo.reg"},
        {"a built-in board", "alarm-demo", "config/kelvora/boards/alarm-demo.reg"},
        {"a board file", std::string(KELVORA_TEST_DIR) + "/boards/cpu/amd_k6_2_cxt.json",
         "config/kelvora/boards/amd_k6_2_cxt.reg"},
    };
    // Root's settings live under /var/lib/kelvora: the run is made as another user,
    // whose settings follow XDG_CONFIG_HOME, so that the test touches no system file.
    const bool asOther = ::geteuid() == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir home, work;
        if (asOther) {
            ASSERT_EQ(::chown(home.path().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(work.path().c_str(), 65534, 65534), 0);
        }
        std::vector<std::string> args = {"--simulate", "5"};
        if (!c.board.empty())
            args.insert(args.end(), {"--board", c.board});
        const test::ProgramRun run = test::RunKelvora(
            args,
            {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
             "XDG_RUNTIME_DIR=" + home.path(), "XDG_CONFIG_HOME=" + home.path() + "/config"},
            work.path(), asOther);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> files = test::FilesBelow(home.path());
        EXPECT_NE(std::find(files.begin(), files.end(), c.file), files.end());
        EXPECT_EQ(std::find(files.begin(), files.end(), "config/kelvora/registry.reg"), files.end())
            << "the real machine's file is not touched";
        EXPECT_NE(test::ReadText(home.File(c.file)).find("\"Version\"=dword:00000130"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace kelvora
