/*
 * Replaces a file so that its name leads to either the old content or the new, even if the program
 * dies midway. The text goes to a temporary file beside the target, is flushed, gets its
 * permissions and is renamed over the target, after which the directory is flushed too. A failure
 * up to the rename removes the temporary file and leaves the old one in place, with the reason in
 * `why`. Writing, flushing and renaming go through FileCalls, so a caller can substitute them.
 */
#include "platform/linux/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kelvora::linux_platform {

namespace {

constexpr std::string_view kTempMark = ".tmp";  // "<file>.tmp", "<file>.tmp-XXXXXX"

// Reads errno, so it has to be called before another system call can change the value.
std::string Reason(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view text, const FileCalls& calls) {
    while (!text.empty()) {
        // A write may take only part of the text: if 4 of 10 bytes go out, the next round sends
        // the other 6.
        const ssize_t n = calls.write(fd, text.data(), text.size());
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero result does not set errno, so EIO is stored to give Reason a meaningful
            // error; retrying could loop forever.
            if (n == 0)
                errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SyncDirectory(const std::string& dir, const FileCalls& calls) {
    // The directory is opened for reading only because fsync needs a descriptor; O_DIRECTORY makes
    // any other kind of file fail.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = calls.fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool IsTemporaryOf(std::string_view entry, std::string_view base) {
    if (entry.size() < base.size() + kTempMark.size() || entry.substr(0, base.size()) != base)
        return false;
    entry.remove_prefix(base.size());
    // The 7 is the dash plus the six characters mkostemp fills in. For the base "a.ini",
    // "a.ini.tmp-Q3x9Zb" matches and "a.ini.tmp-old" does not.
    return entry == kTempMark || (entry.size() == kTempMark.size() + 7 &&
                                  entry.substr(0, kTempMark.size() + 1) == ".tmp-");
}

// The temporary files a writer killed in the middle left behind. Only this user's own
// regular files go: a name someone else put there is theirs to remove.
void RemoveStaleTemporaries(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    // Clearing up is optional work: if the directory cannot be listed, the replacement still goes
    // ahead.
    if (d == nullptr)
        return;
    while (const dirent* e = ::readdir(d)) {
        if (!IsTemporaryOf(e->d_name, base))
            continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW examines a link itself, so a symbolic link fails the regular-file
        // test and stays.
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlinkat(::dirfd(d), e->d_name, 0);
        }
    }
    ::closedir(d);
}

mode_t CurrentUmask() {
    // umask returns the old mask only while setting a new one, so it is set to 0 and put straight
    // back. The mask belongs to the whole process.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The permission bits the replacement takes: the old file's when it is the user's
// own regular file (a file someone else planted passes nothing on), else the usual.
mode_t FinalMode(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path gets the usual mode, not its
    // target's.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        return st.st_mode & 0777;
    // A umask of 022 gives 0644, and 077 gives 0600.
    return 0644 & ~CurrentUmask();
}

// Writes the new file under a fresh name; its name is left in `temp`.
bool WriteTemporary(const std::string& path, std::string_view text, const FileCalls& calls,
                    std::string& temp, std::string& why) {
    // The temporary file shares the target's directory because rename cannot move a file between
    // file systems.
    temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // O_EXCL, mode 0600
    if (fd < 0) {
        why = Reason("the temporary file cannot be created");
        // The empty name tells the caller that there is no file to remove.
        temp.clear();
        return false;
    }
    // Flushed before the rename; otherwise a power cut could leave the final name on a file whose
    // data never reached the disk.
    bool ok = WriteAll(fd, text, calls) && calls.fsync(fd) == 0;
    if (!ok)
        why = Reason("the new text cannot be written");
    // Permissions widen from 0600 only once the text is complete.
    if (ok && ::fchmod(fd, FinalMode(path)) != 0) {
        why = Reason("the new file cannot take its permissions");
        ok = false;
    }
    // The descriptor is closed on success and failure alike. close can report a late write error,
    // which counts only if no earlier reason is already set.
    if (::close(fd) != 0 && ok) {
        why = Reason("the new text cannot be written");
        ok = false;
    }
    return ok;
}

}  // namespace

std::string ParentDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc".
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// By default the members are the real system calls.
FileCalls::FileCalls() : write(::write), fsync(::fsync), rename(::rename) {}

bool ReplaceFileAtomically(const std::string& path, std::string_view text, const FileCalls& calls,
                           std::string& why) {
    const std::string dir = ParentDirectory(path);
    RemoveStaleTemporaries(dir, BaseName(path));
    std::string temp;
    bool ok = WriteTemporary(path, text, calls, temp, why);
    if (ok && calls.rename(temp.c_str(), path.c_str()) != 0) {
        why = Reason("the new file cannot replace the old one");
        ok = false;
    }
    if (!ok) {
        // After a failure in writing or renaming, the temporary file still exists under this name.
        if (!temp.empty())
            ::unlink(temp.c_str());
        return false;
    }
    // The new file is in place; flushing the directory makes the rename itself durable.
    if (!SyncDirectory(dir, calls)) {
        // False does not mean the old file is still there: the rename has succeeded, and only its
        // survival of a crash is uncertain.
        why = Reason("the directory cannot be flushed");
        return false;
    }
    return true;
}

bool CreateParentDirectories(const std::string& path, mode_t mode, std::string& why) {
    const std::string dir = ParentDirectory(path);
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            why = dir + " is not a directory";
        return S_ISDIR(st.st_mode);
    }
    // Missing parents are made from the top down: for "/a/b/c.ini" with only "/" present, "/a"
    // comes first, then "/a/b". "/" and "." end the recursion.
    if (dir == "/" || dir == "." || !CreateParentDirectories(dir, mode, why))
        return false;
    // EEXIST counts as success because another process may have created the directory since the
    // stat above.
    if (::mkdir(dir.c_str(), mode) == 0 || errno == EEXIST)
        return true;
    why = Reason(("the directory " + dir + " cannot be created").c_str());
    return false;
}

}  // namespace kelvora::linux_platform
