// Stand-ins for the processor identification, which is still being written on
// another branch. Delete this file as soon as src/cpu has its sources: the guard
// below is only looked at when this file is compiled.
#include <cstdint>

#include "cpu/cpu_id.h"

namespace kelvora {

#if !__has_include("cpu/cpu_id.cpp")
__attribute__((weak)) uint32_t IdentifyCpu(System&, char*) {
    return 0;
}
__attribute__((weak)) double NominalCoreVoltage(const char*, uint32_t) {
    return 0.0;
}
#endif

}  // namespace kelvora
