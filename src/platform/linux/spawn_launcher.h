#pragma once
#include <string>
#include <utility>

#include "platform/launcher.h"

namespace kelvora::linux_platform {

// Why a program named in the registry file may not be run, or empty when it may:
// the file and its directory must be writable by no one but their owner and root,
// and owned by root or by the user running the program (anyone else who can change
// the file can make this program run whatever they like).
std::string RegistryFileUnsafeReason(const std::string& registryPath, unsigned euid);

// Why `program`, named in the registry file at `registryPath`, may not be run for
// user `euid`, or empty when it may: its path must be absolute, the program and the
// directories on its way trusted (UntrustedProgramReason), and the registry file
// trusted (RegistryFileUnsafeReason). Board presets never name a program.
std::string ProgramUnsafeReason(const std::string& program, const std::string& registryPath,
                                unsigned euid);

// Starts programs with posix_spawn of the path itself (never a shell), no
// arguments, in the current directory; a file that is not executable is handed to
// xdg-open. A log is shown by the program $KELVORA_VIEWER names, or else xdg-open,
// with the path of a private copy of it (PrivateLogCopy) as its one argument; a copy
// that cannot be made is said in the answer, and a viewer that cannot be started is said
// in the answer (ViewerFailure). Children are not waited for. A program that may not
// be run (ProgramUnsafeReason) is skipped, and stderr says why, once.
class SpawnLauncher : public Launcher {
  public:
    explicit SpawnLauncher(std::string registryPath) : registryPath_(std::move(registryPath)) {}
    void RunProgram(const std::string& path) override;
    std::string ViewFile(const std::string& file, std::FILE* open) override;

  private:
    std::string registryPath_;
    bool refusalShown_ = false;
};

}  // namespace kelvora::linux_platform
