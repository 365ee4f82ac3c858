/*
 * Prints the program name with KELVORA_VERSION to standard output, whatever the options hold.
 */
#include <cstdio>

#include "app/commands.h"

namespace kelvora {

int VersionCommand(const Options&) {
    std::printf("Kelvora %s\n", KELVORA_VERSION);
    return 0;
}

}  // namespace kelvora
