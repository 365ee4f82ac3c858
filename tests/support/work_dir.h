#pragma once
#include <filesystem>

#include "support/temp_dir.h"

namespace kelvora::test {

// A fresh empty directory made the working directory for the life of the object,
// since the logs live in the working directory.
class ScopedWorkDir {
  public:
    ScopedWorkDir() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
    }
    ~ScopedWorkDir() { std::filesystem::current_path(previous_); }
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

  private:
    std::filesystem::path previous_;
    TempDir dir_;
};

}  // namespace kelvora::test
