// Temporary stand-ins for the SMBus transactions and the registry reads, which are
// built on their own branches; each disappears as soon as its real source exists.
// Delete this file once both have landed.
#include <cstring>
#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "settings/registry_ops.h"
#include "smbus/transactions.h"

namespace kelvora {

#if !__has_include("smbus/transactions.cpp")
__attribute__((weak)) int SmbusTransferByte(System&, unsigned, int, uint8_t, uint8_t&) {
    return 0;
}
__attribute__((weak)) int SmbusTransferWord(System&, unsigned, int, uint8_t, uint16_t&) {
    return 0;
}
#endif

#if !__has_include("settings/registry_ops.cpp")
__attribute__((weak)) int ReadDwordValue(RegistryStore& r, const char* name, int32_t& field) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!r.OpenKey() || !r.QueryValue(name, type, data))
        return 0;
    if (type != kRegDword || data.size() != 4)
        return 0;
    std::memcpy(&field, data.data(), 4);
    return 1;
}
#endif

}  // namespace kelvora
