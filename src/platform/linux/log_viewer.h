#pragma once
#include <string>

#include "platform/launcher.h"

namespace kelvora::linux_platform {

// The program that shows a log: the one $KELVORA_VIEWER names, else xdg-open.
std::string LogViewer();

// Why the viewer could not be started, for a box in the program's code page: the
// viewer's name and the system's description of `error` (in English, as the rest
// of the box), e.g. the viewer "less" cannot be started: No such file or directory.
std::string ViewerFailure(const std::string& viewer, int error);

// What posix_spawnp would meet starting `program`, without starting it: 0 when it
// finds an executable file, else ENOENT or EACCES. A name without '/' is looked for
// in the folders of $PATH.
int ProgramLookupError(const std::string& program);

// The launcher of a run that starts nothing (a simulated run drawn by --render): it
// hands everything to `recorder`, and a view answers as the desktop's would when the
// viewer cannot be found, so the run shows the box a user would see.
class ViewerCheckingLauncher : public Launcher {
  public:
    explicit ViewerCheckingLauncher(Launcher& recorder) : recorder_(recorder) {}
    void RunProgram(const std::string& path) override { recorder_.RunProgram(path); }
    std::string ViewFile(const std::string& file, std::FILE* open) override;

  private:
    Launcher& recorder_;
};

}  // namespace kelvora::linux_platform
