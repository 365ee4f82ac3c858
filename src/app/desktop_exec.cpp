/*
 * Hands the run over to the separate Qt program by replacing the process image. Candidate paths
 * are built from the running program's own directory, with a compiled-in path last, and the first
 * one that is absolute and executable is started. Control comes back to the caller only on
 * failure, with exit code 2.
 */
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/desktop_choice.h"

#ifndef KELVORA_DESKTOP_PROGRAM
#error "KELVORA_DESKTOP_PROGRAM names the installed kelvora-qt"
#endif
#ifndef KELVORA_DESKTOP_PROGRAM_FROM_BIN
#error "KELVORA_DESKTOP_PROGRAM_FROM_BIN names kelvora-qt relative to the installed kelvora"
#endif

namespace kelvora {

namespace {

constexpr char kDesktopProgramName[] = "kelvora-qt";

// The directory of the running program, from the kernel's link to it; empty when it
// cannot be read.
std::string ProgramDirectory() {
    char path[PATH_MAX];
    // readlink writes no terminating null, so one byte is kept free for the one added below.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    path[n] = '\0';
    std::string directory(path);
    const size_t slash = directory.rfind('/');
    // "/usr/bin/kelvora" gives "/usr/bin", without the trailing slash, which the callers' joins
    // add.
    return slash == std::string::npos ? std::string() : directory.substr(0, slash);
}

}  // namespace

int ExecDesktopProgram(const Options&, DesktopUse, int argc, char** argv) {
    const std::string directory = ProgramDirectory();
    const std::string beside = directory.empty() ? "" : directory + "/" + kDesktopProgramName;
    // The installed layout wherever the tree was put (a package unpacked elsewhere).
    const std::string installed =
        directory.empty() ? "" : directory + "/" + KELVORA_DESKTOP_PROGRAM_FROM_BIN;
    const std::string candidates[] = {beside, installed, KELVORA_DESKTOP_PROGRAM};
    for (const std::string& program : candidates) {
        // An empty candidate means the directory is unknown. A relative path is passed over, as it
        // would depend on the current directory.
        if (program.empty() || program.front() != '/' || access(program.c_str(), X_OK) != 0)
            continue;
        std::vector<char*> args(argv, argv + argc);
        args[0] = const_cast<char*>(program.c_str());
        args.push_back(nullptr);
        // On success execv does not return, so the lines below run only when it failed; later
        // candidates are then not tried.
        execv(program.c_str(), args.data());
        std::fprintf(stderr, "kelvora: cannot start the desktop front end %s: %s\n",
                     program.c_str(), std::strerror(errno));
        return 2;
    }
    std::fprintf(stderr,
                 "kelvora: the desktop front end is not installed: no %s in %s or at %s "
                 "(--ui console runs without it)\n",
                 kDesktopProgramName, directory.empty() ? "?" : directory.c_str(),
                 KELVORA_DESKTOP_PROGRAM);
    return 2;
}

}  // namespace kelvora
