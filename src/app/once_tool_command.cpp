#include <cstdio>

#include "app/commands.h"
#include "app/once_command.h"
#include "app/program_platform.h"
#include "system.h"

namespace kelvora {

// `--once [--json]` on the platform the command line chose; the registry is only read.
int OnceCommand(const Options& o) {
    auto platform = MakeProgramPlatform(o, RegistryUse::ReadOnly);
    if (platform == nullptr)
        return 1;
    System s(platform->Seams());
    s.noSmbus = o.noSmbus;
    s.forcePorts = o.forcePorts;
    return RunOnceCommand(s, o.json, stdout);
}

}  // namespace kelvora
