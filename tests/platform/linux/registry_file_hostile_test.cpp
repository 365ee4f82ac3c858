// The registry file against names planted by another user, links, files that are not
// files, and places that cannot be written: nothing is written through a planted
// name, a refused file is neither read nor rewritten, and each failure is said once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/registry_file.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using namespace linux_platform;
using test::ReadText;
using test::TempDir;
using test::WriteText;

const std::string kKeyLine = "[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n";
const std::string kFile = "REGEDIT4\n\n" + kKeyLine + "\"A\"=dword:00000005\n";

std::vector<uint8_t> Dword(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// A store whose messages are kept.
struct Store {
    explicit Store(const std::string& path) : file(path) {
        file.SetReport([this](const std::string& m) { said.push_back(m); });
    }
    bool Read(const std::string& name, std::vector<uint8_t>& data) {
        uint32_t type = 0;
        return file.OpenKey() && file.QueryValue(name, type, data);
    }
    bool Write(const std::string& name, uint32_t v) {
        return file.CreateKey() && file.SetValue(name, kRegDword, Dword(v));
    }
    RegistryFile file;
    std::vector<std::string> said;
};

struct stat Lstat(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Names planted where the store puts its temporary file: the old fixed name as a
// link to a file the writer may not touch, and as another user's empty file anyone
// can write. The settings file that results is the writer's own, private to write,
// and the planted names are left as they are.
TEST(RegistryFileTemporary, APlantedNameIsNeverWrittenThrough) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    const std::string protectedFile = dir.File("protected");
    WriteText(protectedFile, "root only\n");
    ASSERT_EQ(::symlink(protectedFile.c_str(), (path + ".tmp").c_str()), 0);
    Store s(path);
    ASSERT_TRUE(s.Write("A", 1));
    EXPECT_EQ(ReadText(protectedFile), "root only\n");
    EXPECT_TRUE(S_ISLNK(Lstat(path + ".tmp").st_mode)) << "a name that is not ours stays";
    const struct stat st = Lstat(path);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 022, 0u);
}

TEST(RegistryFileTemporary, AnotherUsersPlantedFileDoesNotBecomeTheSettings) {
    if (!test::IsRoot())
        GTEST_SKIP() << "needs root to plant a file as another user";
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    WriteText(path + ".tmp", "");
    ASSERT_EQ(::chmod((path + ".tmp").c_str(), 0666), 0);
    ASSERT_TRUE(test::GiveToOtherUser(path + ".tmp"));
    Store s(path);
    ASSERT_TRUE(s.Write("A", 1));
    const struct stat st = Lstat(path);
    EXPECT_EQ(st.st_uid, 0u) << "the settings file is root's, not the planter's";
    EXPECT_EQ(st.st_mode & 022, 0u);
    EXPECT_EQ(Lstat(path + ".tmp").st_uid, test::kOtherUid) << "not ours: not removed";
    EXPECT_EQ(ReadText(path + ".tmp"), "");
}

// A killed writer's temporary files are ours and go; the new one is private until
// it takes the final permission bits just before it replaces the old file.
TEST(RegistryFileTemporary, StaleOnesOfOursGoAndTheNewOneIsPrivateWhileWritten) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    WriteText(path, kFile);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteText(path + ".tmp", "left by an old writer");
    WriteText(path + ".tmp-Ab12Cd", "left by a killed writer");
    WriteText(dir.File("other.reg.tmp-Ab12Cd"), "someone else's settings");
    Store s(path);
    mode_t whileWritten = 0;
    s.file.Calls().write = [&whileWritten](int fd, const void* p, size_t n) {
        struct stat st {};
        ::fstat(fd, &st);
        whileWritten = st.st_mode & 0777;
        return ::write(fd, p, n);
    };
    ASSERT_TRUE(s.Write("A", 6));
    EXPECT_EQ(whileWritten, 0600u);
    EXPECT_EQ(Lstat(path).st_mode & 0777, 0640u) << "the old file's bits";
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"other.reg.tmp-Ab12Cd", "registry.reg",
                                                           "registry.reg.lock"}));
}

// What may stand at "<registry>.lock": only the user's own regular file.
TEST(RegistryFileLock, APlantedLockFileIsRefusedAndSaidOnce) {
    struct Case {
        const char* what;
        bool rootOnly;
        void (*plant)(const std::string& lock, const std::string& dir);
    };
    const Case cases[] = {
        {"a link to another file", false,
         [](const std::string& lock, const std::string& dir) {
             WriteText(dir + "/target", "untouched");
             ASSERT_EQ(::symlink((dir + "/target").c_str(), lock.c_str()), 0);
         }},
        {"a link to a missing file", false,
         [](const std::string& lock, const std::string& dir) {
             ASSERT_EQ(::symlink((dir + "/created").c_str(), lock.c_str()), 0);
         }},
        {"a FIFO", false,
         [](const std::string& lock, const std::string&) {
             ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0);
         }},
        {"a second name of another file", false,
         [](const std::string& lock, const std::string& dir) {
             WriteText(dir + "/target", "untouched");
             ASSERT_EQ(::link((dir + "/target").c_str(), lock.c_str()), 0);
         }},
        {"another user's file", true,
         [](const std::string& lock, const std::string&) {
             WriteText(lock, "");
             ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);
             ASSERT_TRUE(test::GiveToOtherUser(lock));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && !test::IsRoot())
            continue;
        TempDir dir;
        const std::string path = dir.File("registry.reg");
        WriteText(path, kFile);
        c.plant(path + ".lock", dir.path());
        Store s(path);
        EXPECT_FALSE(s.Write("A", 6));
        EXPECT_FALSE(s.Write("B", 7));
        EXPECT_EQ(ReadText(path), kFile);
        EXPECT_FALSE(std::filesystem::exists(dir.File("created")));
        if (std::filesystem::exists(dir.File("target"))) {
            EXPECT_EQ(ReadText(dir.File("target")), "untouched");
        }
        ASSERT_EQ(s.said.size(), 1u) << "said once";
        EXPECT_NE(s.said[0].find("settings are not being saved to " + path + ": the lock file"),
                  std::string::npos)
            << s.said[0];
        std::vector<uint8_t> data;
        EXPECT_TRUE(s.Read("A", data)) << "the file itself is still read";
    }
}

// The registry path as a symbolic link: followed to the user's own file, which is
// then replaced while the link stays; refused otherwise, and then neither read nor
// written.
TEST(RegistryFileLink, FollowedOnlyToTheUsersOwnFile) {
    struct Case {
        const char* what;
        bool rootOnly;
        bool followed;
        void (*prepare)(const std::string& link, const std::string& target);
    };
    const Case cases[] = {
        {"to the user's own file", false, true,
         [](const std::string&, const std::string& target) {
             ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
         }},
        {"to a file others may write", false, false,
         [](const std::string&, const std::string& target) {
             ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
         }},
        {"to a file of another user", true, false,
         [](const std::string&, const std::string& target) {
             ASSERT_TRUE(test::GiveToOtherUser(target));
         }},
        {"a link of another user", true, false,
         [](const std::string& link, const std::string&) {
             ASSERT_TRUE(test::GiveToOtherUser(link));
         }},
        {"to nothing", false, false,
         [](const std::string&, const std::string& target) {
             ASSERT_EQ(::unlink(target.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && !test::IsRoot())
            continue;
        TempDir dir;
        const std::string target = dir.File("dotfiles-registry.reg");
        const std::string link = dir.File("registry.reg");
        WriteText(target, kFile);
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        c.prepare(link, target);
        Store s(link);
        std::vector<uint8_t> data;
        EXPECT_EQ(s.Read("A", data), c.followed);
        EXPECT_EQ(s.Write("A", 9), c.followed);
        EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode)) << "the link stays a link";
        if (c.followed) {
            ASSERT_TRUE(s.Read("A", data));
            EXPECT_EQ(data, Dword(9));
            EXPECT_NE(ReadText(target).find("\"A\"=dword:00000009"), std::string::npos);
            EXPECT_TRUE(s.said.empty());
        } else {
            if (std::filesystem::exists(target)) {
                EXPECT_EQ(ReadText(target), kFile);
            }
            ASSERT_EQ(s.said.size(), 1u);
            EXPECT_NE(s.said[0].find("the settings in " + link +
                                     " are not used and no change will be kept: it is a "
                                     "symbolic link"),
                      std::string::npos)
                << s.said[0];
        }
    }
}

// Runs `f` in a child that must end within 20 seconds: a read that would wait on a
// FIFO forever fails the case instead of stopping the suite.
template <typename F>
void FinishesInAChild(F f) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "did not end";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

// Files that cannot be read as a registry file: never rewritten, and said once.
TEST(RegistryFileContent, AFileThatIsNoRegistryFileIsSaidOnceAndKept) {
    TempDir dir;
    const std::string large = kFile + "; " + std::string(1 << 20, 'x') + "\n";
    const struct {
        const char* what;
        std::string text;  // empty: a FIFO
        const char* why;
        bool foreign;  // the file is given to another user (root only)
    } cases[] = {
        {"not REGEDIT4", "root:x:0:0:root:/root:/bin/sh\n", "it is not a REGEDIT4 file", false},
        {"larger than 1 MiB", large, "it is larger than 1 MiB", false},
        {"a FIFO", "", "it is not a regular file", false},
        // Its settings would choose the actions of the user who reads it.
        {"another user's file", kFile, "it belongs to another user", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.foreign && !test::IsRoot())
            continue;
        const std::string path = dir.File(std::string(c.what) + ".reg");
        if (c.text.empty()) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            WriteText(path, c.text);
        }
        if (c.foreign) {
            ASSERT_TRUE(test::GiveToOtherUser(path));
        }
        FinishesInAChild([&] {
            Store s(path);
            std::vector<uint8_t> data;
            const bool refused = !s.Read("A", data) && !s.Write("A", 1) && !s.Write("B", 2);
            return refused && s.said.size() == 1 &&
                   s.said[0] == "the settings in " + path +
                                    " are not used and no change will be kept: " + c.why;
        });
        if (!c.text.empty()) {
            EXPECT_EQ(ReadText(path), c.text);
        }
        EXPECT_EQ(Lstat(path).st_uid, c.foreign ? test::kOtherUid : ::geteuid())
            << "not replaced by a file of the reader's";
    }
}

TEST(RegistryFileContent, AByteOrderMarkIsRead) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    WriteText(path, "\xEF\xBB\xBF" + kFile);
    Store s(path);
    std::vector<uint8_t> data;
    ASSERT_TRUE(s.Read("A", data));
    EXPECT_EQ(data, Dword(5));
    ASSERT_TRUE(s.Write("B", 1));
    EXPECT_EQ(ReadText(path).rfind("\xEF\xBB\xBFREGEDIT4\n", 0), 0u);
}

// Read once, looked up in memory; read again when another writer replaced the file.
TEST(RegistryFileContent, ParsedOncePerVersionOfTheFile) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    WriteText(path, kFile);
    Store s(path);
    std::vector<uint8_t> data;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(s.Read("A", data));
    EXPECT_EQ(s.file.Loads(), 1);
    // Another writer puts a new file in place (same size, another inode).
    WriteText(path + ".new", "REGEDIT4\n\n" + kKeyLine + "\"A\"=dword:00000007\n");
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    ASSERT_TRUE(s.Read("A", data));
    EXPECT_EQ(data, Dword(7));
    EXPECT_EQ(s.file.Loads(), 2);
}

// Within a batch the file is looked at once: its reads see the version the first one
// found, even when another writer replaces the file meanwhile; the next read after the
// batch sees the new one.
TEST(RegistryFileContent, ABatchOfReadsLooksAtTheFileOnce) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    WriteText(path, kFile);
    Store s(path);
    std::vector<uint8_t> data;
    s.file.BeginBatch();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(s.Read("A", data));
    WriteText(path + ".new", "REGEDIT4\n\n" + kKeyLine + "\"A\"=dword:00000007\n");
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    ASSERT_TRUE(s.Read("A", data));
    EXPECT_EQ(data, Dword(5));
    EXPECT_EQ(s.file.Examinations(), 1);
    s.file.EndBatch();
    ASSERT_TRUE(s.Read("A", data));
    EXPECT_EQ(data, Dword(7));
    EXPECT_EQ(s.file.Examinations(), 3) << "outside a batch the key and the value look again";
    EXPECT_EQ(s.file.Loads(), 2);
}

// A write that changes nothing leaves the file alone: no replacement at all.
TEST(RegistryFileContent, AnUnchangedValueIsNotWritten) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    WriteText(path, kFile);
    const ino_t before = Lstat(path).st_ino;
    Store s(path);
    int replacements = 0;
    s.file.Calls().rename = [&replacements](const char* from, const char* to) {
        ++replacements;
        return ::rename(from, to);
    };
    ASSERT_TRUE(s.Write("A", 5));
    EXPECT_EQ(replacements, 0);
    EXPECT_EQ(Lstat(path).st_ino, before);
    ASSERT_TRUE(s.Write("A", 6));
    EXPECT_EQ(replacements, 1);
}

// Writes that fail are said once, with the reason, and the values stay readable.
TEST(RegistryFileSaving, AFailureToSaveIsSaidOnce) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    WriteText(path, kFile);
    Store s(path);
    s.file.Calls().rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    EXPECT_FALSE(s.Write("A", 6));
    EXPECT_FALSE(s.Write("A", 7));
    ASSERT_EQ(s.said.size(), 1u);
    EXPECT_EQ(s.said[0], "settings are not being saved to " + path +
                             ": the new file cannot replace the old one (" + std::strerror(EXDEV) +
                             ")");
    EXPECT_EQ(ReadText(path), kFile);
}

// A directory the user may not write, checked as another user when run as root.
TEST(RegistryFileSaving, AnUnwritableDirectoryIsSaidOnce) {
    TempDir dir;
    const std::string sub = dir.File("ro");
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    const std::string path = sub + "/registry.reg";
    WriteText(path, kFile);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    if (!test::IsRoot()) {
        ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (test::IsRoot() && (::setgid(test::kOtherGid) != 0 || ::setuid(test::kOtherUid) != 0))
            ::_exit(100);
        Store s(path);
        std::vector<uint8_t> data;
        const bool ok = !s.Write("A", 6) && !s.Write("B", 1) && s.Read("A", data) &&
                        data == Dword(5) && s.said.size() == 1 &&
                        s.said[0] == "settings are not being saved to " + path +
                                         ": the directory " + sub + " is not writable";
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(sub.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadText(path), kFile);
}

}  // namespace
}  // namespace kelvora
