// Where root keeps the real machine's bus locks: a directory below /run that only root
// can write, so that no other user can hold, plant or replace a lock file of root's
// monitor. A level another user planted or can write is refused with the reason.
#include "platform/linux/root_lock_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/other_user.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using linux_platform::RootLockDirectory;

TEST(RootLockDirectory, MadeBelowRunForRootAlone) {
    if (!test::IsRoot())
        GTEST_SKIP() << "root's own directory";
    test::TempDir dir;
    const std::string run = dir.File("run");
    ASSERT_EQ(::mkdir(run.c_str(), 0755), 0);
    std::string why;
    const std::string got = RootLockDirectory(why, run);
    EXPECT_EQ(got, run + "/kelvora/locks") << why;
    for (const std::string& level : {run + "/kelvora", got}) {
        struct stat st {};
        ASSERT_EQ(::lstat(level.c_str(), &st), 0) << level;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << level;
        EXPECT_EQ(st.st_uid, 0u) << level;
        EXPECT_EQ(st.st_mode & 022, 0u) << level;
    }
    // Found again as it was left, also beside the single-instance lock's 0700 folder.
    ASSERT_EQ(::chmod((run + "/kelvora").c_str(), 0700), 0);
    EXPECT_EQ(RootLockDirectory(why, run), got) << why;
}

struct PlantedCase {
    const char* what;
    // Plants below `run`; returns false when it could not.
    bool (*plant)(const std::string& run, const std::string& elsewhere);
    const char* why;
};

bool PlantLink(const std::string& run, const std::string& elsewhere) {
    return ::symlink(elsewhere.c_str(), (run + "/kelvora").c_str()) == 0;
}
bool PlantOthersFolder(const std::string& run, const std::string&) {
    return ::mkdir((run + "/kelvora").c_str(), 0755) == 0 &&
           test::GiveToOtherUser(run + "/kelvora");
}
bool PlantWritableFolder(const std::string& run, const std::string&) {
    return ::mkdir((run + "/kelvora").c_str(), 0755) == 0 &&
           ::chmod((run + "/kelvora").c_str(), 0777) == 0;
}
bool PlantOthersLocks(const std::string& run, const std::string&) {
    return ::mkdir((run + "/kelvora").c_str(), 0755) == 0 &&
           ::mkdir((run + "/kelvora/locks").c_str(), 0755) == 0 &&
           test::GiveToOtherUser(run + "/kelvora/locks");
}

TEST(RootLockDirectory, APlantedLevelIsRefused) {
    if (!test::IsRoot())
        GTEST_SKIP() << "planting as another user";
    const PlantedCase cases[] = {
        {"a link to a folder of another user's", PlantLink, "is a symbolic link"},
        {"a folder of another user's", PlantOthersFolder, "belongs to another user"},
        {"a folder anyone can write", PlantWritableFolder, "is writable by others"},
        {"a locks folder of another user's", PlantOthersLocks, "belongs to another user"},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string run = dir.File("run"), elsewhere = dir.File("elsewhere");
        ASSERT_EQ(::mkdir(run.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(elsewhere.c_str(), 0777), 0);
        ASSERT_TRUE(test::GiveToOtherUser(elsewhere));
        ASSERT_TRUE(c.plant(run, elsewhere));
        std::string why;
        EXPECT_EQ(RootLockDirectory(why, run), "");
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        struct stat st {};
        EXPECT_NE(::lstat((elsewhere + "/locks").c_str(), &st), 0) << "nothing made through it";
    }
}

}  // namespace
}  // namespace kelvora
