// Where the single-instance lock lives, and what may stand there: only a directory
// the running user alone can write, so that no one else can take the token first
// (a root monitor used to exit silently when another user held /tmp/kelvora-0.lock).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/linux/lock_file_instance.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using linux_platform::InstanceLockDirectory;
using linux_platform::LockFileInstance;

TEST(InstanceLockDirectory, OnlyAPlaceTheUserAloneCanWrite) {
    const unsigned me = ::geteuid();
    struct Case {
        const char* what;
        const char* runtime;  // relative to the test directory; null: unset
        mode_t runtimeMode;
        const char* expected;  // relative to the test directory; empty: none
    };
    const std::string own = me == 0 ? "run/kelvora" : "tmp/kelvora-" + std::to_string(me);
    const Case cases[] = {
        {"a private runtime directory", "rt", 0700, "rt"},
        {"a runtime directory others may write", "rt", 0777, own.c_str()},
        {"a runtime directory of the group", "rt", 0770, own.c_str()},
        {"no runtime directory", nullptr, 0, own.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_EQ(::mkdir(dir.File("run").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(dir.File("tmp").c_str(), 0700), 0);
        ASSERT_EQ(::chmod(dir.File("tmp").c_str(), 01777), 0);
        std::string runtime;
        if (c.runtime != nullptr) {
            runtime = dir.File(c.runtime);
            ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(runtime.c_str(), c.runtimeMode), 0);
        }
        std::string why;
        const std::string got =
            InstanceLockDirectory(c.runtime != nullptr ? runtime.c_str() : nullptr, me, why,
                                  dir.File("run"), dir.File("tmp"));
        EXPECT_EQ(got, dir.File(c.expected)) << why;
        struct stat st {};
        ASSERT_EQ(::lstat(got.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

// A fallback name another user made first is not used: not theirs, not a link.
TEST(InstanceLockDirectory, APlantedFallbackIsRefused) {
    if (!test::IsRoot())
        GTEST_SKIP() << "needs root to plant as another user";
    const struct {
        const char* what;
        bool link;
    } cases[] = {{"another user's directory", false}, {"a link to a directory", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_EQ(::mkdir(dir.File("run").c_str(), 0755), 0);
        const std::string planted = dir.File("run/kelvora");
        if (c.link) {
            ASSERT_EQ(::mkdir(dir.File("elsewhere").c_str(), 0700), 0);
            ASSERT_EQ(::symlink(dir.File("elsewhere").c_str(), planted.c_str()), 0);
        } else {
            ASSERT_EQ(::mkdir(planted.c_str(), 0700), 0);
            ASSERT_TRUE(test::GiveToOtherUser(planted));
        }
        std::string why;
        EXPECT_EQ(InstanceLockDirectory(nullptr, 0, why, dir.File("run"), dir.File("tmp")), "");
        EXPECT_NE(why.find(planted), std::string::npos) << why;
    }
}

// A lock file that is not the user's own is not used for the token (and not followed):
// the monitor runs on without it instead of ending silently.
TEST(InstanceLock, APlantedLockFileIsNotTheToken) {
    test::TempDir dir;
    const std::string lock = dir.File("kelvora.lock");
    const std::string target = dir.File("target");
    ASSERT_EQ(::symlink(target.c_str(), lock.c_str()), 0);
    LockFileInstance instance(lock);
    EXPECT_TRUE(instance.Acquire());
    EXPECT_EQ(::access(target.c_str(), F_OK), -1) << "nothing created through the link";
    if (!test::IsRoot())
        return;
    // Another user's file, held by that user: no longer a way to keep root's monitor
    // from starting.
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    test::WriteText(lock, "");
    ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);
    ASSERT_TRUE(test::GiveToOtherUser(lock));
    const int fd = ::open(lock.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    LockFileInstance root(lock);
    EXPECT_TRUE(root.Acquire());
    ::close(fd);
}

}  // namespace
}  // namespace kelvora
