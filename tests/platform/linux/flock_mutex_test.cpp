#include "platform/linux/flock_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/other_user.h"

namespace kelvora::linux_platform {
namespace {

constexpr char kName[] = "Access_SMBUS.HTP.Method";

class FlockMutexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvora-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        unlink((dir_ + "/" + kName + ".lock").c_str());
        rmdir(dir_.c_str());
    }

    // Whether another open file description could take the lock right now.
    bool LockIsFree() const {
        const int fd = open(FlockMutexFactory(dir_).LockFilePath(kName).c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
        close(fd);
        return free;
    }

    std::string dir_;
};

TEST_F(FlockMutexTest, CreatedWithoutBeingTakenAndRecursiveForItsHolder) {
    FlockMutexFactory factory(dir_);
    EXPECT_EQ(factory.LockFilePath(kName), dir_ + "/Access_SMBUS.HTP.Method.lock");
    auto mutex = factory.Create(kName);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(LockIsFree());
    mutex->Release();  // not held: nothing happens
    EXPECT_TRUE(LockIsFree());
    ASSERT_TRUE(mutex->Wait());
    EXPECT_FALSE(LockIsFree());
    ASSERT_TRUE(mutex->Wait());  // its holder waits again without blocking
    mutex->Release();
    EXPECT_FALSE(LockIsFree());
    mutex->Release();
    EXPECT_TRUE(LockIsFree());
    ASSERT_TRUE(mutex->Wait());
    mutex.reset();  // closing the handle drops the lock
    EXPECT_TRUE(LockIsFree());
}

// Whether the other user can open `path` to lock it.
bool OtherUserCanOpen(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(test::kOtherGid) != 0 || setuid(test::kOtherUid) != 0)
            _exit(2);
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
        _exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A lock file is created with the factory's mode: the shared one any user can open
// and lock, root's own one no other user can (and so cannot hold).
TEST_F(FlockMutexTest, CreatedWithTheFactorysMode) {
    const struct {
        unsigned mode;
        bool othersOpen;
    } cases[] = {{kSharedLockFileMode, true}, {kOwnLockFileMode, false}};
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        FlockMutexFactory factory(dir_, kLockWaitMs, c.mode);
        auto mutex = factory.Create(kName);
        ASSERT_NE(mutex, nullptr);
        struct stat st {};
        ASSERT_EQ(stat(factory.LockFilePath(kName).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        if (test::IsRoot()) {
            EXPECT_EQ(OtherUserCanOpen(factory.LockFilePath(kName)), c.othersOpen);
        }
        mutex.reset();
        unlink(factory.LockFilePath(kName).c_str());
    }
}

TEST_F(FlockMutexTest, CannotBeCreatedInAMissingDirectory) {
    FlockMutexFactory factory(dir_ + "/missing");
    EXPECT_EQ(factory.Create(kName), nullptr);
}

// A child process takes the mutex; the parent's Wait returns only once the child has
// released it (or has died holding it). Pipes sequence the two processes.
struct CrossProcessCase {
    const char* what;
    bool childReleases;  // false: the child exits while still holding the mutex
};

TEST_F(FlockMutexTest, SharedWithAnotherProcess) {
    const CrossProcessCase cases[] = {{"released by the holder", true},
                                      {"released by the kernel when the holder dies", false}};
    for (const CrossProcessCase& c : cases) {
        SCOPED_TRACE(c.what);
        int toChild[2], fromChild[2];
        ASSERT_EQ(pipe(toChild), 0);
        ASSERT_EQ(pipe(fromChild), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            auto mutex = FlockMutexFactory(dir_).Create(kName);
            if (!mutex)
                _exit(10);
            if (!mutex->Wait())
                _exit(15);
            char b = 'L';
            if (write(fromChild[1], &b, 1) != 1)
                _exit(11);
            if (read(toChild[0], &b, 1) != 1)
                _exit(12);  // the parent's go
            b = 'R';
            if (write(fromChild[1], &b, 1) != 1)
                _exit(13);  // written before the lock drops
            if (!c.childReleases)
                _exit(0);
            mutex->Release();
            // Stay alive until the parent is done, so only the release can free the lock.
            if (read(toChild[0], &b, 1) != 0)
                _exit(14);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        char b = 0;
        ASSERT_EQ(read(fromChild[0], &b, 1), 1);
        ASSERT_EQ(b, 'L');
        EXPECT_FALSE(LockIsFree());

        auto mutex = FlockMutexFactory(dir_).Create(kName);
        ASSERT_NE(mutex, nullptr);
        b = 'G';
        ASSERT_EQ(write(toChild[1], &b, 1), 1);
        ASSERT_TRUE(mutex->Wait());
        // The child's 'R' precedes its release, so it is already in the pipe.
        const int flags = fcntl(fromChild[0], F_GETFL);
        fcntl(fromChild[0], F_SETFL, flags | O_NONBLOCK);
        EXPECT_EQ(read(fromChild[0], &b, 1), 1);
        EXPECT_EQ(b, 'R');
        EXPECT_FALSE(LockIsFree());  // now the parent holds it
        mutex->Release();
        EXPECT_TRUE(LockIsFree());

        close(toChild[1]);  // lets a releasing child end
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        close(fromChild[0]);
    }
}

// Another program (another user's, when run as root) holds the lock: Wait gives up
// after its bound instead of freezing the monitor, says so once, and succeeds again
// once the holder is gone.
TEST_F(FlockMutexTest, AnotherHolderMakesWaitGiveUpAndSayItOnce) {
    FlockMutexFactory factory(dir_, 50);
    std::vector<std::string> said;
    factory.SetReport([&said](const std::string& m) { said.push_back(m); });
    auto mutex = factory.Create(kName);
    ASSERT_NE(mutex, nullptr);
    const std::string path = factory.LockFilePath(kName);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    pid_t child = -1;
    std::unique_ptr<test::OtherUserProcess> other;
    if (test::IsRoot()) {
        other = std::make_unique<test::OtherUserProcess>(
            std::vector<std::string>{"flock", path, "sleep", "60"});
        ASSERT_TRUE(other->Started());
    } else {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = open(path.c_str(), O_RDONLY);
            if (fd < 0 || flock(fd, LOCK_EX) != 0)
                _exit(1);
            pause();
            _exit(0);
        }
    }
    for (int i = 0; i < 1000 && LockIsFree(); ++i)
        usleep(10000);
    ASSERT_FALSE(LockIsFree()) << "the other program never took the lock";
    EXPECT_FALSE(mutex->Wait());
    EXPECT_FALSE(mutex->Wait());
    mutex->Release();  // not held: nothing happens
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("another program holds the lock \"" + std::string(kName) + "\" (" +
                           path + ")"),
              std::string::npos)
        << said[0];
    if (other) {
        other->Stop();
    } else {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_TRUE(mutex->Wait()) << "free again";
    mutex->Release();
}

// Names planted where the lock file goes: only a regular file is used, none is
// followed or waited on, and nothing is created through a link.
TEST_F(FlockMutexTest, ALockFileThatIsNoRegularFileIsRefused) {
    struct Case {
        const char* what;
        void (*plant)(const std::string& lock, const std::string& dir);
        const char* why;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& lock, const std::string&) { mkfifo(lock.c_str(), 0666); },
         "it is not a regular file"},
        {"a directory",
         [](const std::string& lock, const std::string&) { mkdir(lock.c_str(), 0755); },
         "it is not a regular file"},
        {"a link to a missing file",
         [](const std::string& lock, const std::string& dir) {
             symlink((dir + "/created").c_str(), lock.c_str());
         },
         "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlockMutexFactory factory(dir_, 50);
        const std::string lock = factory.LockFilePath(kName);
        c.plant(lock, dir_);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20);  // a FIFO opened for reading would wait for a writer forever
            std::string said;
            factory.SetReport([&said](const std::string& m) { said = m; });
            const bool refused = factory.Create(kName) == nullptr;
            _exit(refused && said == "not using the lock file " + lock + ": " + c.why +
                                         "; the bus is used without it"
                      ? 0
                      : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(access((dir_ + "/created").c_str(), F_OK), -1);
        std::filesystem::remove_all(lock);
    }
}

bool OnlyRuntimeDirUsable(const std::string& dir) {
    return dir == "/run/user/1000";
}
bool NoneUsable(const std::string&) {
    return false;
}
bool AllUsable(const std::string&) {
    return true;
}

TEST(LockDirectory, OverrideThenRunLockThenRuntimeDirThenTmp) {
    struct Case {
        const char* override;
        const char* runtime;
        bool (*usable)(const std::string&);
        const char* expected;
    } cases[] = {
        {"/tmp/x", "/run/user/1000", AllUsable, "/tmp/x"},
        {"", "/run/user/1000", AllUsable, "/run/lock"},
        {nullptr, "/run/user/1000", OnlyRuntimeDirUsable, "/run/user/1000"},
        {nullptr, nullptr, OnlyRuntimeDirUsable, "/tmp"},
        {nullptr, "/run/user/1000", NoneUsable, "/tmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLockDirectory(c.override, c.runtime, c.usable), c.expected);
    }
}

}  // namespace
}  // namespace kelvora::linux_platform
