/*
 * Drives RegistryFile through real files in a temporary directory and compares the exact text that
 * lands on disk with what the store then reads back. Steps of a replacement are made to fail or to
 * kill the process by swapping entries in the table that Calls() returns, while the other calls
 * stay real. Tests about crashes and concurrent use fork, and each process builds its own store,
 * so the two meet only through the file system. Children leave through _exit or a signal, so the
 * verdict is reached in the parent, from the exit status and the file.
 */
#include "platform/linux/registry_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/registry_round_trip.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using namespace linux_platform;

using test::ReadText;
using test::TempDir;
using test::WriteText;

// Lowest byte first, the layout in which SetValue takes a kRegDword and QueryValue returns it:
// 0x130 becomes 30 01 00 00.
std::vector<uint8_t> Dword(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// A false result means either that the key could not be opened or that the value was not found;
// the value's type is dropped, so callers compare bytes alone.
bool Read(RegistryFile& f, const std::string& name, std::vector<uint8_t>& data) {
    uint32_t type = 0;
    return f.OpenKey() && f.QueryValue(name, type, data);
}

TEST(RegistryFile, AWriteKeepsEverythingElseOfTheFile) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    const std::string before = test::Fixture("registry/kept.reg");
    WriteText(path, before);
    RegistryFile f(path);

    std::vector<uint8_t> data;
    EXPECT_FALSE(Read(f, "FanDivisor0", data)) << "a damaged entry is unreadable";
    ASSERT_TRUE(Read(f, "VoltLabel1", data)) << "the rest of the file loads";
    // The data of a string value includes its terminating zero: five characters, six bytes.
    EXPECT_EQ(data, (std::vector<uint8_t>{'V', 'c', 'c', 'p', '2', 0}));

    ASSERT_TRUE(f.CreateKey());
    ASSERT_TRUE(f.SetValue("TempUnits", kRegBinary, {'F'}));
    std::string expected = before;
    // The 18 characters are the whole entry, quotes, equals sign and one hex byte included. 'F' is
    // 0x46, so 43 turns into 46 on the same line and nothing around it may move.
    expected.replace(expected.find("\"TempUnits\"=hex:43"), 18, "\"TempUnits\"=hex:46");
    EXPECT_EQ(ReadText(path), expected);

    ASSERT_TRUE(f.SetValue("FanDivisor0", kRegDword, Dword(2)));
    // The + 1 steps past the newline that ends the last line before the blank one, so the new
    // entry goes below that line and the blank line still separates it from the next key.
    expected.insert(expected.find("\n\n[HKEY_LOCAL_MACHINE\\Software\\Other") + 1,
                    "\"FanDivisor0\"=dword:00000002\n");
    EXPECT_EQ(ReadText(path), expected) << "the damaged line stays; the new entry follows it";
    ASSERT_TRUE(Read(f, "FanDivisor0", data));
    EXPECT_EQ(data, Dword(2));
}

// The file's last value is a hex list cut after its comma, its backslash still there
// and nothing after it. This reader ends the list there; a reader that follows the
// backslash would take the next line into it. So when the store writes, that entry is
// written afresh as it reads, and the value added after it stands on its own.
TEST(RegistryFile, AValueAddedAfterAContinuationAtTheEndIsNotSwallowed) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    const std::string before = test::Fixture("registry/continued_at_end.reg");
    WriteText(path, before);
    RegistryFile f(path);
    std::vector<uint8_t> data;
    ASSERT_TRUE(Read(f, "VoltNominal0", data));
    EXPECT_EQ(data, (std::vector<uint8_t>{0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xfa}));

    ASSERT_TRUE(f.CreateKey());
    ASSERT_TRUE(f.SetValue("CheckFan0", kRegDword, Dword(1)));
    const std::string written = ReadText(path);
    std::string expected = before;
    // The comma and the backslash both give way to a line end, so the entry closes after its last
    // byte and the added value starts on a line of its own.
    expected.replace(expected.rfind(",\\"), 2, "\n");
    expected += "\"CheckFan0\"=dword:00000001\n";
    EXPECT_EQ(written, expected);
    // Searches the whole written text, not just the repaired entry, and ADD_FAILURE lets the loop
    // go on, so one run reports the offset of each such line.
    for (size_t nl = written.find("\\\n"); nl != std::string::npos;
         nl = written.find("\\\n", nl + 1))
        ADD_FAILURE() << "a line ends in a backslash at " << nl;

    // As a reader that follows every backslash reads it: each value on its own.
    RegeditDocument joined;
    ASSERT_TRUE(RegeditDocument::Parse(test::round_trip::JoinedAsContinued(written), joined));
    uint32_t type = 0;
    ASSERT_TRUE(joined.Find(kSettingsKeyPath, "CheckFan0", type, data)) << written;
    EXPECT_EQ(data, Dword(1));
    ASSERT_TRUE(joined.Find(kSettingsKeyPath, "VoltNominal0", type, data)) << written;
    // Still the seven bytes read before the write: the joining reader has added nothing to the
    // list and lost nothing from it.
    EXPECT_EQ(data.size(), 7u);
}

// Two directory levels are missing here. The failed read comes first because it must leave them
// missing; only the write may create them, and the new directory is open to its owner alone.
TEST(RegistryFile, FirstWriteCreatesDirectoriesAndTheKey) {
    TempDir dir;
    const std::string path = dir.File("a/b/registry.reg");
    RegistryFile f(path);
    std::vector<uint8_t> data;
    EXPECT_FALSE(Read(f, "Version", data));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a"))) << "reading creates nothing";

    ASSERT_TRUE(f.CreateKey());
    ASSERT_TRUE(f.SetValue("Version", kRegDword, Dword(0x130)));
    // The whole file is compared, header and blank line included. The bytes 30 01 00 00 are
    // written as a number again, in eight hex digits: 00000130.
    EXPECT_EQ(ReadText(path),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
              "\"Version\"=dword:00000130\n");
    struct stat st;
    ASSERT_EQ(::stat(dir.File("a/b").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(RegistryFile, ABatchIsOneReplacementAndReadsItsOwnWrites) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    RegistryFile f(path);
    int renames = 0;
    // Counts replacements by their last step and still performs the real rename, so the file
    // contents can be checked as well.
    f.Calls().rename = [&renames](const char* from, const char* to) {
        ++renames;
        return ::rename(from, to);
    };
    // There is no CreateKey before this: on a missing file SetValue has to make the key itself.
    ASSERT_TRUE(f.SetValue("Before", kRegDword, Dword(1)));
    ASSERT_EQ(renames, 1);
    const std::string committed = ReadText(path);

    f.BeginBatch();
    f.BeginBatch();  // batches nest
    // Not "V" + std::to_string(i): g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
    for (uint32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(f.SetValue(std::string("V") + std::to_string(i), kRegDword, Dword(i)));
    // Closes only the inner batch. The twenty values must stay in memory, where this store already
    // finds them, until the outer EndBatch below.
    f.EndBatch();
    std::vector<uint8_t> data;
    ASSERT_TRUE(Read(f, "V7", data));
    EXPECT_EQ(data, Dword(7));
    EXPECT_EQ(ReadText(path), committed) << "nothing reaches the file before the batch ends";
    // A second store has none of the first one's pending values, so it shows what another process
    // would see. It is kept for the reads after the batch, where it must notice that the file was
    // replaced.
    RegistryFile other(path);
    EXPECT_FALSE(Read(other, "V7", data));
    f.EndBatch();
    // One rename for "Before" and one for all twenty batched values together.
    EXPECT_EQ(renames, 2);
    ASSERT_TRUE(Read(other, "V19", data));
    EXPECT_EQ(data, Dword(19));
    ASSERT_TRUE(Read(other, "Before", data));
}

// Each case breaks one call of the replacement in a fresh directory, expects SetValue to report it
// with the old text untouched, then repairs the calls and writes again through the same store.
TEST(RegistryFile, AFailedStepLeavesTheOldFileIntact) {
    const struct {
        const char* what;
        void (*inject)(FileCalls&);
    } cases[] = {
        {"disk full while writing",
         [](FileCalls& c) {
             // Half of the bytes really reach the temporary file before the error, as on a disk
             // that fills up, so a partial file exists when the store has to give up.
             c.write = [](int fd, const void* p, size_t n) -> ssize_t {
                 if (::write(fd, p, n / 2) < 0)
                     return -1;
                 errno = ENOSPC;
                 return -1;
             };
         }},
        {"write of no bytes",
         [](FileCalls& c) { c.write = [](int, const void*, size_t) -> ssize_t { return 0; }; }},
        {"flush fails",
         [](FileCalls& c) {
             c.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         }},
        {"rename fails",
         [](FileCalls& c) {
             c.rename = [](const char*, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("registry.reg");
        const std::string before = test::Fixture("registry/kept.reg");
        WriteText(path, before);
        RegistryFile f(path);
        c.inject(f.Calls());
        // The value must differ from the stored one, since an unchanged value is not written and
        // the injected call would then never run.
        EXPECT_FALSE(f.SetValue("TempUnits", kRegBinary, std::vector<uint8_t>(300, 'F')));
        EXPECT_EQ(ReadText(path), before);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        // A fresh FileCalls holds the real system calls again.
        f.Calls() = FileCalls();
        EXPECT_TRUE(f.SetValue("TempUnits", kRegBinary, {'F'})) << "the lock was released";
    }
}

// The process dies at a step of the replacement: the file is the old or the new one.
TEST(RegistryFile, ACrashAtAnyStepLeavesTheOldOrTheNewFile) {
    enum Step { kMidWrite, kBeforeRename, kAfterRename };
    const struct {
        const char* what;
        Step step;
        // Selects the value of A expected afterwards: false means the 1 written before the fork,
        // true the child's 2.
        bool newFile;
    } cases[] = {
        {"killed half way through writing", kMidWrite, false},
        {"killed before the rename", kBeforeRename, false},
        {"killed after the rename", kAfterRename, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("registry.reg");
        {
            RegistryFile f(path);
            ASSERT_TRUE(f.SetValue("A", kRegDword, Dword(1)));
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RegistryFile f(path);
            FileCalls& calls = f.Calls();
            if (c.step == kMidWrite) {
                // SIGKILL cannot be caught, so no cleanup of the store runs: the half-written
                // temporary file is left behind and the lock is still held at the moment of death.
                calls.write = [](int fd, const void* p, size_t n) -> ssize_t {
                    (void)!::write(fd, p, n / 2);
                    ::raise(SIGKILL);
                    return -1;
                };
            } else if (c.step == kBeforeRename) {
                calls.rename = [](const char*, const char*) { return ::raise(SIGKILL); };
            } else {
                calls.rename = [](const char* from, const char* to) {
                    ::rename(from, to);
                    return ::raise(SIGKILL);
                };
            }
            // The child dies inside this call, at its first write or rename. Should it survive, it
            // would go on to exit normally and the parent's WIFSIGNALED check would fail.
            f.SetValue("A", kRegDword, Dword(2));
            f.SetValue("B", kRegBinary, std::vector<uint8_t>(5000, 0x55));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        RegistryFile f(path);
        std::vector<uint8_t> data;
        ASSERT_TRUE(Read(f, "A", data));
        EXPECT_EQ(data, Dword(c.newFile ? 2 : 1));
        ASSERT_TRUE(f.SetValue("C", kRegDword, Dword(3))) << "the dead writer's lock is gone";
        ASSERT_TRUE(Read(f, "C", data));
    }
}

// A reader running beside a writer only ever sees whole files: both values of each
// batch agree, and the padding written with them is complete.
TEST(RegistryFile, AReaderNeverSeesATornFile) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    // Written as hex text at about three characters a byte, this makes a file of some 60,000
    // characters, large enough for a partly written one to show.
    const std::vector<uint8_t> padding(20000, 0xa5);
    {
        // The first version is in place before the fork, so the reader never meets a missing file.
        // The padding is set between A and B so that a cut or mixed file would lose B or show two
        // different numbers.
        RegistryFile f(path);
        f.BeginBatch();
        f.SetValue("A", kRegDword, Dword(0));
        f.SetValue("Padding", kRegBinary, padding);
        f.SetValue("B", kRegDword, Dword(0));
        f.EndBatch();
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RegistryFile f(path);
        for (uint32_t i = 1; i <= 150; ++i) {
            f.BeginBatch();
            f.SetValue("A", kRegDword, Dword(i));
            f.SetValue("Padding", kRegBinary, padding);
            f.SetValue("B", kRegDword, Dword(i));
            f.EndBatch();
        }
        ::_exit(0);
    }
    int reads = 0;
    int status = 0;
    bool done = false;
    while (!done) {
        // WNOHANG returns 0 while the child still runs. The flag is set before the read, so the
        // body runs once more after the child has ended, and at least one read is certain.
        done = ::waitpid(child, &status, WNOHANG) == child;
        RegeditDocument doc;
        // Reads and parses the text directly instead of going through a RegistryFile, so nothing
        // the store remembers can hide a torn file.
        ASSERT_TRUE(RegeditDocument::Parse(ReadText(path), doc));
        uint32_t type = 0;
        std::vector<uint8_t> a, b, pad;
        ASSERT_TRUE(doc.Find(kSettingsKeyPath, "A", type, a));
        ASSERT_TRUE(doc.Find(kSettingsKeyPath, "B", type, b));
        ASSERT_TRUE(doc.Find(kSettingsKeyPath, "Padding", type, pad));
        ASSERT_EQ(a, b);
        ASSERT_EQ(pad, padding);
        ++reads;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    RegistryFile f(path);
    std::vector<uint8_t> data;
    ASSERT_TRUE(Read(f, "A", data));
    // The child ignores what SetValue returns, so this is the check that its last batch was really
    // saved.
    EXPECT_EQ(data, Dword(150));
    EXPECT_GT(reads, 0);
}

// Two processes writing different values at once: each write reads the file afresh
// under the lock, so neither loses the other's values.
TEST(RegistryFile, WritersInTwoProcessesLoseNothing) {
    TempDir dir;
    const std::string path = dir.File("registry.reg");
    constexpr int kEach = 40;
    // The fork comes before any store exists. Both processes then run the same block below, each
    // with its own store and its own name prefix, 40 values apiece.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const std::string prefix = child == 0 ? "Child" : "Parent";
    {
        RegistryFile f(path);
        for (int i = 0; i < kEach; ++i)
            f.SetValue(prefix + std::to_string(i), kRegDword, Dword(static_cast<uint32_t>(i)));
    }
    // Only the parent goes on to the checks. _exit runs no destructors, so the child does not
    // destroy its copy of dir while the parent still uses the directory.
    if (child == 0)
        ::_exit(0);
    int status = 0;
    // The parent has finished its own writes by now, so after this wait all 80 values must be in
    // the file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    RegistryFile f(path);
    std::vector<uint8_t> data;
    for (const char* who : {"Child", "Parent"}) {
        for (int i = 0; i < kEach; ++i) {
            ASSERT_TRUE(Read(f, who + std::to_string(i), data)) << who << i;
            EXPECT_EQ(data, Dword(static_cast<uint32_t>(i)));
        }
    }
}

TEST(RegistryFile, AnUnusablePlaceWritesNothingAndReadsFail) {
    TempDir dir;
    WriteText(dir.File("plain-file"), "x");
    const std::string foreign = "root:x:0:0:root:/root:/bin/sh\n";
    WriteText(dir.File("foreign.reg"), foreign);
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"directory is a file", dir.File("plain-file/registry.reg")},
        {"not a REGEDIT4 file", dir.File("foreign.reg")},
        {"no path", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegistryFile f(c.path);
        std::vector<uint8_t> data;
        EXPECT_FALSE(f.CreateKey());
        EXPECT_FALSE(f.SetValue("Version", kRegDword, Dword(0x130)));
        f.BeginBatch();
        // Inside a batch the refusal must come from SetValue itself, because EndBatch gives the
        // caller no result to check here.
        EXPECT_FALSE(f.SetValue("Version", kRegDword, Dword(0x130)));
        f.EndBatch();
        EXPECT_FALSE(Read(f, "Version", data));
    }
    EXPECT_EQ(ReadText(dir.File("foreign.reg")), foreign) << "a foreign file is left alone";
    EXPECT_EQ(ReadText(dir.File("plain-file")), "x");
}

// What a process that may not write the directory sees: 0 when all is as it should be.
int ReadOnlyFaults(const std::string& path) {
    RegistryFile f(path);
    std::vector<uint8_t> data;
    // One bit for each wrong outcome: 1 if CreateKey succeeded, 2 if the write did, 4 if the old
    // value 5 could not be read back. A result of 6 means the write went through and the read
    // failed. The largest sum is 7, so it fits an exit status and cannot be mistaken for the 100
    // used below.
    int faults = 0;
    faults |= f.CreateKey() ? 1 : 0;
    faults |= f.SetValue("A", kRegDword, Dword(6)) ? 2 : 0;
    faults |= !Read(f, "A", data) || data != Dword(5) ? 4 : 0;
    return faults;
}

TEST(RegistryFile, AnUnwritableDirectoryKeepsItsFileReadable) {
    TempDir dir;
    const std::string sub = dir.File("ro");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    const std::string path = sub + "/registry.reg";
    {
        RegistryFile f(path);
        ASSERT_TRUE(f.SetValue("A", kRegDword, Dword(5)));
    }
    const std::string before = ReadText(path);
    if (::geteuid() != 0) {
        // Without write permission on the directory no file can be created or renamed in it, while
        // the one already there can still be opened.
        ASSERT_EQ(::chmod(sub.c_str(), 0500), 0);
        EXPECT_EQ(ReadOnlyFaults(path), 0);
        ::chmod(sub.c_str(), 0700);
    } else {
        // Root may write anywhere: the check runs as an unprivileged user instead.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(sub.c_str(), 0755), 0);
        // Giving up root cannot be undone, so it happens in a child and the parent keeps its
        // rights for the rest of the run.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group has to change first: once the user id is no longer root's, setgid would be
            // refused.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(100);
            ::_exit(ReadOnlyFaults(path));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // A status of 100 means the child could not change its user, so the check itself never
        // ran.
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(ReadText(path), before);
}

}  // namespace
}  // namespace kelvora
