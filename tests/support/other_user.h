#pragma once
// Another local user, for tests of what that user can plant, hold or change. Root
// (as CI runs) gives files away and starts programs as "nobody" with setpriv from
// util-linux; other users skip those cases.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace kelvora::test {

inline constexpr uid_t kOtherUid = 65534;  // nobody
inline constexpr gid_t kOtherGid = 65534;  // nogroup

inline bool IsRoot() {
    return ::geteuid() == 0;
}

// The file (or link itself) now belongs to the other user. Root only.
inline bool GiveToOtherUser(const std::string& path) {
    return ::lchown(path.c_str(), kOtherUid, kOtherGid) == 0;
}

// A program running as the other user: `setpriv --reuid --regid --clear-groups`
// followed by `args`, in a process group of its own. The group is ended (SIGKILL)
// and the program reaped when the object goes.
class OtherUserProcess {
  public:
    explicit OtherUserProcess(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"setpriv", "--reuid=65534", "--regid=65534",
                                        "--clear-groups"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // A group of its own, so that Stop ends whatever the program started too.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        if (::posix_spawnp(&pid_, "setpriv", nullptr, &attr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attr);
    }
    ~OtherUserProcess() { Stop(); }
    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Stop() {
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace kelvora::test
