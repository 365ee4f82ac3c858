// Where a simulated board's lock files live: a directory of the board's own in the
// user's private runtime directory, never a place another user can reach or plant.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/linux/board_lock_directory.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using linux_platform::BoardLockDirectory;
using linux_platform::BoardLockFolderName;

TEST(BoardLockFolderName, TheBoardsNameAndNoHiddenOrParentFolder) {
    const struct {
        const char* board;
        const char* folder;
    } cases[] = {
        {"demo", "demo"},
        {"alarm-demo", "alarm-demo"},
        {"k6 board", "k6 board"},
        {".", "_."},
        {"..", "_.."},
        {".hidden", "_.hidden"},
        {"", "_"},
        {"a/b", "a_b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardLockFolderName(c.board), c.folder) << c.board;
}

TEST(BoardLockDirectory, AFolderPerBoardInThePrivateRuntimeDirectory) {
    const unsigned me = ::geteuid();
    test::TempDir dir;
    const std::string runtime = dir.File("rt");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    std::string why;
    for (const char* board : {"demo", "alarm-demo", ".."}) {
        const std::string got =
            BoardLockDirectory(runtime.c_str(), me, board, why, dir.File("run"), dir.File("tmp"));
        EXPECT_EQ(got, runtime + "/kelvora-boards/" + BoardLockFolderName(board)) << why;
        for (const std::string& level : {runtime + "/kelvora-boards", got}) {
            struct stat st {};
            ASSERT_EQ(::lstat(level.c_str(), &st), 0) << level;
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << level;
            EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
        }
    }
    // Found again as it was left.
    EXPECT_EQ(
        BoardLockDirectory(runtime.c_str(), me, "demo", why, dir.File("run"), dir.File("tmp")),
        runtime + "/kelvora-boards/demo");
}

// A runtime directory others may write is not the user's own: the fallback of the
// single-instance lock is used instead, and a planted link or a folder others may
// write is refused with the reason.
TEST(BoardLockDirectory, NoPlaceOthersCanWriteOrPlant) {
    const unsigned me = ::geteuid();
    test::TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("run").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.File("tmp").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.File("tmp").c_str(), 01777), 0);
    const std::string shared = dir.File("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    std::string why;
    const std::string own =
        me == 0 ? dir.File("run/kelvora") : dir.File("tmp/kelvora-" + std::to_string(me));
    EXPECT_EQ(BoardLockDirectory(shared.c_str(), me, "demo", why, dir.File("run"), dir.File("tmp")),
              own + "/kelvora-boards/demo");

    const std::string runtime = dir.File("rt");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(shared.c_str(), (runtime + "/kelvora-boards").c_str()), 0);
    why.clear();
    EXPECT_EQ(
        BoardLockDirectory(runtime.c_str(), me, "demo", why, dir.File("run"), dir.File("tmp")), "");
    EXPECT_NE(why.find("is not a directory"), std::string::npos) << why;

    ASSERT_EQ(::unlink((runtime + "/kelvora-boards").c_str()), 0);
    ASSERT_EQ(::mkdir((runtime + "/kelvora-boards").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((runtime + "/kelvora-boards/demo").c_str(), 0700), 0);
    ASSERT_EQ(::chmod((runtime + "/kelvora-boards/demo").c_str(), 0777), 0);
    why.clear();
    EXPECT_EQ(
        BoardLockDirectory(runtime.c_str(), me, "demo", why, dir.File("run"), dir.File("tmp")), "");
    EXPECT_NE(why.find("writable by others"), std::string::npos) << why;
}

}  // namespace
}  // namespace kelvora
