#include "app/commands.h"
#include "app/program_platform.h"

namespace kelvora {

// The monitor with a front end (--ui) or on the virtual clock (--simulate, --trace).
int RunCommand(const Options& options) {
    // The board is loaded first, so a malformed one is reported as such.
    auto platform = MakeProgramPlatform(options, RegistryUse::ReadOnly);
    if (options.simulateSeconds)
        return NotAvailableCommand("--simulate");
    return NotAvailableCommand("monitoring (the tray and console front ends)");
}

}  // namespace kelvora
