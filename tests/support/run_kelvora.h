#pragma once
#include <string>
#include <vector>

namespace kelvora::test {

struct ProgramRun {
    int exitCode = -1;  // -1: did not exit normally
    std::string out;
    std::string err;
};

// Runs the built program (KELVORA_BINARY) with `args`, in directory `cwd` (empty:
// the current one), with `env` ("NAME=value") added to the environment, and returns
// what it printed and its exit code.
ProgramRun RunKelvora(const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {}, const std::string& cwd = {});

// A fresh empty directory under /tmp, removed with its files when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Every file below the directory, as paths relative to it.
    std::vector<std::string> Files() const;

  private:
    std::string path_;
};

}  // namespace kelvora::test
