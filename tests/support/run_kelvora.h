#pragma once
// Runs the built program (KELVORA_BINARY) as a user would, for end-to-end tests.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace kelvora::test {

struct ProgramRun {
    int exitCode = -1;  // -1: did not exit normally
    std::string out;
    std::string err;
};

// Every file below `dir`, as paths relative to it.
inline std::vector<std::string> FilesBelow(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
        files.push_back(std::filesystem::relative(e.path(), dir).string());
    }
    return files;
}

namespace detail {

inline void ChildExec(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& cwd, int outFd,
                      int errFd, bool asOtherUser) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0)
        _exit(127);
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    // As the user "nobody", through util-linux's setpriv.
    static char setpriv[] = "/usr/bin/setpriv";
    static char uid[] = "--reuid=65534", gid[] = "--regid=65534", groups[] = "--clear-groups";
    if (asOtherUser)
        argv.insert(argv.end(), {setpriv, uid, gid, groups});
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execve(argv[0], argv.data(), environ);
    _exit(127);
}

// Reads both pipes to their ends, whichever has data, so neither child stream blocks.
inline void Drain(int outFd, int errFd, ProgramRun& run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace detail

// Runs `program` with `args`, in directory `cwd` (empty: the current one), with
// `env` ("NAME=value" set, "NAME" removed) changed in the environment, as the user
// "nobody" when `asOtherUser` (the caller is root); returns what it printed and its
// exit code.
inline ProgramRun RunProgramFile(const std::string& program, const std::vector<std::string>& args,
                                 const std::vector<std::string>& env = {},
                                 const std::string& cwd = {}, bool asOtherUser = false) {
    ProgramRun run;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        close(err[0]);
        detail::ChildExec(program, args, env, cwd, out[1], err[1], asOtherUser);
    }
    close(out[1]);
    close(err[1]);
    detail::Drain(out[0], err[0], run);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

// The same for the built kelvora program.
inline ProgramRun RunKelvora(const std::vector<std::string>& args,
                             const std::vector<std::string>& env = {}, const std::string& cwd = {},
                             bool asOtherUser = false) {
    return RunProgramFile(KELVORA_BINARY, args, env, cwd, asOtherUser);
}

}  // namespace kelvora::test

namespace kelvora::test {

// The program running beside the test (a monitor on the real clock): its output is
// collected as it comes, and the test decides when to signal it.
class RunningKelvora {
  public:
    // Starts the program as RunKelvora does. With `stdoutFd` >= 0 the program's
    // standard output is that descriptor (a pipe the test leaves unread) and only
    // stderr is collected. With `asOtherUser` (the caller is root) it runs as the user
    // "nobody".
    RunningKelvora(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& cwd, int stdoutFd = -1, bool asOtherUser = false) {
        int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
        if ((stdoutFd < 0 && pipe(outPipe) != 0) || pipe(errPipe) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            if (outPipe[0] >= 0)
                close(outPipe[0]);
            close(errPipe[0]);
            detail::ChildExec(KELVORA_BINARY, args, env, cwd, stdoutFd >= 0 ? stdoutFd : outPipe[1],
                              errPipe[1], asOtherUser);
        }
        if (outPipe[1] >= 0)
            close(outPipe[1]);
        close(errPipe[1]);
        outFd_ = outPipe[0];
        errFd_ = errPipe[0];
    }
    ~RunningKelvora() {
        if (pid_ > 0 && exitCode_ == kRunning) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {outFd_, errFd_}) {
            if (fd >= 0)
                close(fd);
        }
    }
    RunningKelvora(const RunningKelvora&) = delete;
    RunningKelvora& operator=(const RunningKelvora&) = delete;

    // Collects output until `text` has appeared `times` times on stdout (or stderr,
    // with `onStderr`), or `seconds` have passed; true when it appeared. The time
    // limit only keeps a program that hangs from stopping the suite.
    bool WaitFor(const std::string& text, int times, int seconds, bool onStderr = false) {
        for (int waited = 0; waited < seconds * 10; ++waited) {
            Collect(100);
            if (Count(onStderr ? err : out, text) >= times)
                return true;
        }
        return false;
    }

    // Sends `signal` and waits (at most `seconds`) for the program to end; its exit
    // code, -1 when it did not exit by itself, -2 when it did not end in time.
    int SignalAndWait(int signal, int seconds) {
        kill(pid_, signal);
        for (int waited = 0; waited < seconds * 10; ++waited) {
            Collect(100);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                Collect(0);
                return exitCode_;
            }
        }
        return -2;
    }

    // Waits (at most `seconds`) for the program to end by itself; its exit code, -1
    // when it did not exit normally, -2 when it did not end in time.
    int WaitForExit(int seconds) { return SignalAndWait(0, seconds); }

    pid_t Pid() const { return pid_; }

    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    std::string out, err;

  private:
    static constexpr int kRunning = -3;

    void Collect(int timeoutMs) {
        pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) <= 0)
            return;
        std::string* sinks[2] = {&out, &err};
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0)
                continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);  // the program closed it: nothing more comes
                (i == 0 ? outFd_ : errFd_) = -1;
            }
        }
    }

    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    int exitCode_ = kRunning;
};

}  // namespace kelvora::test
