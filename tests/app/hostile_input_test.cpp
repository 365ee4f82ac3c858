// The built program against arguments and files meant to break it: every refusal is
// one line on stderr with exit code 2, and nothing aborts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/other_user.h"
#include "support/private_home.h"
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
        return test::PrivateHomeEnv(home.path(),
                                    {"KELVORA_REGISTRY=" + home.path() + "/registry.reg"});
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
        const test::ProgramRun run =
            test::RunKelvora(args, test::PrivateHomeEnv(home.path()), work.path(), asOther);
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

namespace kelvora {
namespace {

// What another user may have planted at the --render directory or in it. The run
// writes nothing through a link, into a FIFO or into a directory others can change,
// and says so in one line with exit code 2.
struct RenderPlant {
    const char* what;
    bool rootOnly;
    // Plants at `out` (the render directory, missing before) beside `aside` (a
    // directory of the test that must stay as it is).
    void (*plant)(const std::string& out, const std::string& aside);
    const char* message;
};

void ProtectedFile(const std::string& aside) {
    test::WriteText(aside + "/protected", "root only\n");
}

const RenderPlant kRenderPlants[] = {
    {"a link in the directory to another file", false,
     [](const std::string& out, const std::string& aside) {
         ProtectedFile(aside);
         ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
         ASSERT_EQ(::symlink((aside + "/protected").c_str(), (out + "/tooltip.txt").c_str()), 0);
     },
     "/pictures/tooltip.txt: it is a symbolic link"},
    {"a link in the directory to a missing file", false,
     [](const std::string& out, const std::string& aside) {
         ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
         ASSERT_EQ(::symlink((aside + "/created").c_str(), (out + "/tray-icon.png").c_str()), 0);
     },
     "/pictures/tray-icon.png: it is a symbolic link"},
    {"the directory as a link to another one", false,
     [](const std::string& out, const std::string& aside) {
         ASSERT_EQ(::symlink(aside.c_str(), out.c_str()), 0);
     },
     "/pictures: it is a symbolic link"},
    {"a FIFO in the directory", false,
     [](const std::string& out, const std::string&) {
         ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
         ASSERT_EQ(::mkfifo((out + "/tooltip.txt").c_str(), 0666), 0);
     },
     "/pictures/tooltip.txt: it is not a regular file"},
    {"a directory others may write", false,
     [](const std::string& out, const std::string&) {
         ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
         ASSERT_EQ(::chmod(out.c_str(), 0777), 0);
     },
     "/pictures: it is writable by others than its owner"},
    {"a directory of another user", true,
     [](const std::string& out, const std::string&) {
         ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
         ASSERT_TRUE(test::GiveToOtherUser(out));
     },
     "/pictures: it belongs to another user"},
};

TEST(RenderRefusals, NothingIsWrittenThroughAPlantedName) {
    for (const RenderPlant& c : kRenderPlants) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && !test::IsRoot())
            continue;
        Sandbox box;
        test::TempDir aside;
        const std::string out = box.work.File("pictures");
        c.plant(out, aside.path());
        // A reader on a planted FIFO, so that a run that would write into it does not
        // wait for ever but shows what it wrote.
        struct stat planted {};
        const bool isFifo =
            ::lstat((out + "/tooltip.txt").c_str(), &planted) == 0 && S_ISFIFO(planted.st_mode);
        const int fifo =
            isFifo ? ::open((out + "/tooltip.txt").c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const test::ProgramRun run = box.Run({"--render", out});
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err.rfind("kelvora: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Beside: only the protected file a link pointed at, as it was.
        std::vector<std::string> asideFiles = test::FilesBelow(aside.path());
        std::erase(asideFiles, "protected");
        EXPECT_EQ(asideFiles, std::vector<std::string>{}) << "nothing is created beside";
        if (std::filesystem::exists(aside.File("protected"))) {
            EXPECT_EQ(test::ReadText(aside.File("protected")), "root only\n");
        }
        if (fifo >= 0) {
            char byte = 0;
            EXPECT_LE(::read(fifo, &byte, 1), 0) << "nothing was written into the FIFO";
            ::close(fifo);
        }
    }
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// `sudo kelvora` from the user's directory: the logs it creates there are the user's,
// so that the user's own runs in that directory go on writing them.
TEST(SudoLogs, ARootRunStartedThroughSudoLeavesLogsTheUserCanGoOnWith) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root (to be the run sudo starts)";
    test::TempDir home, work;
    ASSERT_EQ(::chown(home.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(work.path().c_str(), 65534, 65534), 0);
    const std::vector<std::string> env = test::PrivateHomeEnv(home.path());
    std::vector<std::string> sudoEnv = env;
    sudoEnv.insert(sudoEnv.end(), {"SUDO_UID=65534", "SUDO_GID=65534", "SUDO_USER=nobody",
                                   "KELVORA_REGISTRY=" + home.File("root.reg")});
    const test::ProgramRun root = test::RunKelvora({"--simulate", "5"}, sudoEnv, work.path());
    ASSERT_EQ(root.exitCode, 0) << root.err;
    for (const char* log : {"KelvoraEventLog.txt", "KelvoraHistoryLog.txt"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(work.File(log).c_str(), &st), 0) << log;
        EXPECT_EQ(st.st_uid, 65534u) << log;
        EXPECT_EQ(st.st_gid, 65534u) << log;
    }
    const test::ProgramRun user = test::RunKelvora({"--simulate", "5"}, env, work.path(), true);
    ASSERT_EQ(user.exitCode, 0) << user.err;
    EXPECT_EQ(user.err.find("not writing the log"), std::string::npos) << user.err;
}

}  // namespace
}  // namespace kelvora
