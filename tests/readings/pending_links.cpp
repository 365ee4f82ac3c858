// A weak stand-in for the processor table, which is built on its own branch; the
// library's definition replaces it. Delete this file once it has landed.
#include "cpu/cpu_id.h"

namespace kelvora {

#if !__has_include("cpu/cpu_names.cpp") && !__has_include("cpu/cpu_voltage.cpp")
__attribute__((weak)) double NominalCoreVoltage(const char*, uint32_t) { return 0.0; }
#endif

}  // namespace kelvora
