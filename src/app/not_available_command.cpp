/*
 * Reports an unavailable command on stderr and returns exit code 2.
 */
#include <cstdio>

#include "app/commands.h"

namespace kelvora {

int NotAvailableCommand(const char* what) {
    std::fprintf(stderr, "kelvora: %s is not available yet\n", what);
    return 2;
}

}  // namespace kelvora
