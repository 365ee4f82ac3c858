// Temporary stand-in for the SMBus transactions, built on their own branch; it
// disappears as soon as the real source exists. Delete this file once it has landed.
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

}  // namespace kelvora
