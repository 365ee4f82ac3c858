#include "system.h"

#include <cstdio>

namespace kelvora {

System::~System() {
    // The program relies on the process end to close its logs; a System in a test
    // ends long before the process does, so close them here.
    if (logs.eventLog != nullptr)
        std::fclose(logs.eventLog);
    if (logs.historyLog != nullptr)
        std::fclose(logs.historyLog);
}

}  // namespace kelvora
