// Stand-ins for start-up steps whose subsystems are still being written on other
// branches: each goes as soon as its real source exists. Delete this file once both
// have landed.
#include <cstdint>

#include "cpu/cpu_id.h"
#include "smbus/host_discovery.h"

namespace kelvora {

#if !__has_include("smbus/host_discovery.cpp")
__attribute__((weak)) void DiscoverSmbusHost(System&) {}
#endif

#if !__has_include("cpu/cpu_id.cpp")
__attribute__((weak)) uint32_t IdentifyCpu(System&, char*) {
    return 0;
}
__attribute__((weak)) double NominalCoreVoltage(const char*, uint32_t) {
    return 0.0;
}
#endif

}  // namespace kelvora
