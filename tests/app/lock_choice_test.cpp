// Which lock files a run takes: the names shared with cooperating programs only with
// --hardware; a simulated board's of its own, whatever the shared place is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "app/lock_choice.h"
#include "platform/linux/flock_mutex.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

struct LockChoiceCase {
    const char* what;
    bool hardware;
    const char* board;
    const char* expected;  // below the runtime directory; "SHARED": $KELVORA_LOCK_DIR
};

TEST(ChosenLockDirectory, SharedNamesOnlyWithHardware) {
    test::TempDir dir;
    const std::string shared = dir.File("shared"), runtime = dir.File("rt");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    const std::map<std::string, std::string> vars = {{"KELVORA_LOCK_DIR", shared},
                                                     {"XDG_RUNTIME_DIR", runtime}};
    const auto env = [&](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it != vars.end() ? it->second.c_str() : nullptr;
    };
    const LockChoiceCase cases[] = {
        {"the real machine", true, "demo", "SHARED"},
        {"the demo board", false, "demo", "/kelvora-boards/demo"},
        {"a built-in board", false, "alarm-demo", "/kelvora-boards/alarm-demo"},
        {"a board file", false, "/home/me/boards/k6.json", "/kelvora-boards/k6"},
        {"a board file in the working directory", false, "./k6.json", "/kelvora-boards/k6"},
    };
    for (const LockChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const std::string got = ChosenLockDirectory(c.hardware, c.board, env, ::geteuid(), why);
        EXPECT_EQ(got, std::string(c.expected) == "SHARED" ? shared : runtime + c.expected) << why;
        struct stat st {};
        EXPECT_EQ(::stat(got.c_str(), &st), 0);
    }
}

// Root's run on the real machine keeps its locks where only root can write, created
// so that only root can open them; $KELVORA_LOCK_DIR still names the place.
TEST(ChosenLockDirectory, RootsOwnPlaceWithTheHardware) {
    test::TempDir dir;
    const std::string run = dir.File("run"), shared = dir.File("shared");
    ASSERT_EQ(::mkdir(run.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    const auto none = [](const char*) -> const char* { return nullptr; };
    const auto overridden = [&](const char* name) -> const char* {
        return std::string(name) == "KELVORA_LOCK_DIR" ? shared.c_str() : nullptr;
    };
    std::string why;
    if (::geteuid() == 0) {
        EXPECT_EQ(ChosenLockDirectory(true, "demo", none, 0, why, run), run + "/kelvora/locks")
            << why;
    }
    EXPECT_EQ(ChosenLockDirectory(true, "demo", overridden, 0, why, run), shared);
    EXPECT_EQ(
        ChosenLockDirectory(true, "demo", none, 1000, why, run),
        linux_platform::ChooseLockDirectory(nullptr, nullptr, linux_platform::WritableDirectory));
    EXPECT_EQ(ChosenLockFileMode(0), 0600u);
    EXPECT_EQ(ChosenLockFileMode(1000), 0644u);
}

}  // namespace
}  // namespace kelvora
