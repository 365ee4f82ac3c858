#pragma once
#include <memory>

#include "app/options.h"
#include "app/program_registry.h"
#include "platform/platform.h"

namespace kelvora {

// The seams the program runs on, as the command line chose them: a simulated board
// (the default, "demo"), this Linux machine's ports (--hardware), the kernel's sensors
// (--hwmon) or a readings service (--connect). Owns everything the seams point at.
class HwmonHost;
namespace sim {
class PortSpace;
}

class ProgramPlatform {
  public:
    virtual ~ProgramPlatform() = default;
    virtual Platform Seams() = 0;
    // The kernel's sensors, when the run reads them (--hwmon); else null.
    virtual HwmonHost* Hwmon() { return nullptr; }
    // The program's own port space of a source that touches no port (--hwmon,
    // --connect), where the pictured speaker goes; else null.
    virtual sim::PortSpace* OwnPorts() { return nullptr; }
};

// Throws sim::BoardError when the board cannot be loaded. With RegistryUse::ReadOnly
// the registry is read but never written (commands that write no file). Null, the
// reason on stderr, when the kernel's sensors cannot be read (--hwmon), or when a
// one-shot command's service does not answer (--connect).
std::unique_ptr<ProgramPlatform> MakeProgramPlatform(const Options& options, RegistryUse use);

}  // namespace kelvora
