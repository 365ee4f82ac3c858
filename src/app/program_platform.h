#pragma once
#include <memory>

#include "app/options.h"
#include "platform/platform.h"

namespace kelvora {

// The seams the program runs on, as the command line chose them: a simulated board
// (the default, "demo") or this Linux machine's ports (--hardware). Owns everything
// the seams point at.
class ProgramPlatform {
  public:
    virtual ~ProgramPlatform() = default;
    virtual Platform Seams() = 0;
};

enum class RegistryUse { ReadWrite, ReadOnly };

// Throws sim::BoardError when the board cannot be loaded. With RegistryUse::ReadOnly
// the registry is read but never written (commands that write no file).
std::unique_ptr<ProgramPlatform> MakeProgramPlatform(const Options& options, RegistryUse use);

}  // namespace kelvora
