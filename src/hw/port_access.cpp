/*
 * Forwards byte and dword port accesses to the port interface in `s.platform.ports`, which must be
 * set before the first call. Values pass through unchanged.
 */
#include "hw/port_access.h"

#include "platform/port_io.h"
#include "system.h"

namespace kelvora {

uint8_t PortRead8(System& s, uint16_t port) {
    return s.platform.ports->In8(port);
}
void PortWrite8(System& s, uint16_t port, uint8_t value) {
    s.platform.ports->Out8(port, value);
}
uint32_t PortRead32(System& s, uint16_t port) {
    return s.platform.ports->In32(port);
}
void PortWrite32(System& s, uint16_t port, uint32_t value) {
    s.platform.ports->Out32(port, value);
}

}  // namespace kelvora
