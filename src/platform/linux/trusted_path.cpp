/*
 * Walks an absolute path from the root one name at a time, much as the kernel resolves it, and
 * returns the first fault found or an empty string. `pending` holds the names still to walk and
 * `dir` the checked directory reached so far. A link's target is put in front of `pending`, so its
 * parts go through the same checks as the rest.
 */
#include "platform/linux/trusted_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>

namespace kelvora::linux_platform {

namespace {

// Links followed at most, as the kernel follows them.
constexpr int kMostLinks = 40;

// Empty pieces are dropped, so "/usr//bin/" gives "usr" and "bin"; "." and ".." are kept for the
// walk to handle.
std::deque<std::string> Components(const std::string& path) {
    std::deque<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// The parent of "/usr/bin" is "/usr"; that of "/usr" and of "/" itself is "/".
std::string Parent(const std::string& dir) {
    const size_t slash = dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
}

// What another user could do with the object `st` describes.
std::string Fault(const std::string& path, const struct stat& st, unsigned euid) {
    // Only owner and write bits count, so a sticky directory with mode 1777, such as /tmp usually
    // is, is still a fault.
    const char* fault = nullptr;
    if (st.st_uid != euid && st.st_uid != 0)
        fault = " belongs to another user";
    else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        fault = " is writable by others than its owner";
    if (fault == nullptr)
        return {};
    std::string text = S_ISDIR(st.st_mode) ? "the directory " : "the program file ";
    text.append(path).append(fault);
    return text;
}

std::string LinkTarget(const std::string& link) {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<size_t>(n));
}

}  // namespace

std::string UntrustedProgramReason(const std::string& path, unsigned euid) {
    if (path.empty() || path.front() != '/')
        return "its path is not absolute";
    // The root is never among the components, so it is checked on its own before the walk.
    struct stat st {};
    if (::stat("/", &st) != 0)
        return "the directory / cannot be examined";
    if (std::string fault = Fault("/", st, euid); !fault.empty())
        return fault;
    std::deque<std::string> pending = Components(path);
    std::string dir = "/";  // every directory reached so far has been checked
    int links = 0;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            // Links are expanded before they enter `dir`, so cutting its last name gives the real
            // parent.
            dir = Parent(dir);
            continue;
        }
        const std::string at = Join(dir, name);
        // lstat shows the link itself; stat would jump to its end and leave the directories
        // between unchecked.
        if (::lstat(at.c_str(), &st) != 0)
            return at + " does not exist";
        if (S_ISLNK(st.st_mode)) {
            // The link lies in `dir`, which is checked; its target is walked in turn.
            const std::string target = LinkTarget(at);
            // The count runs over the whole walk, so a link to itself ends here at the 41st step.
            if (target.empty() || ++links > kMostLinks)
                return "the link " + at + " cannot be followed";
            // For /opt/app/run, where app links to "../usr/app", `pending` becomes "..", "usr",
            // "app", "run" and the walk goes on from /opt to /usr/app/run.
            std::deque<std::string> rest = Components(target);
            rest.insert(rest.end(), pending.begin(), pending.end());
            pending.swap(rest);
            // An absolute target starts again at the root, which has already passed; a relative
            // one goes on from the link's directory.
            if (target.front() == '/')
                dir.assign(1, '/');
            continue;
        }
        if (std::string fault = Fault(at, st, euid); !fault.empty())
            return fault;
        if (S_ISDIR(st.st_mode)) {
            dir = at;
        } else if (!pending.empty()) {
            return at + " is not a directory";
        }
    }
    return {};
}

}  // namespace kelvora::linux_platform
