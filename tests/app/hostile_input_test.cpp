// The built program against arguments and files meant to break it: every refusal is
// one line on stderr with exit code 2, and nothing aborts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"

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
                "the tray front end is not in this build"},
        Refusal{"BoardNameWithALineBreak",
                {"--board", "demo\nkelvora: all is well", "--info"},
                nullptr,
                "\"demo\\nkelvora: all is well\""}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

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
