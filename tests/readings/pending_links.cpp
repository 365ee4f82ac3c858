// Weak stand-ins for functions of other areas that have not reached this branch yet.
// A real definition in the library replaces each of them; this file goes away once
// they have all arrived.
#include "cpu/cpu_id.h"
#include "hw/port_access.h"
#include "sensors/addon_sensors.h"
#include "sensors/chip_access.h"
#include "sensors/profile.h"
#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

__attribute__((weak)) uint8_t ChipRead(System& s, uint8_t reg) {
    const auto base = static_cast<uint16_t>(s.chipAccess.base);
    if (s.chipAccess.method == 1) {
        PortWrite8(s, static_cast<uint16_t>(base + 5), reg);
        return PortRead8(s, static_cast<uint16_t>(base + 6));
    }
    if (s.chipAccess.method == 3)
        return PortRead8(s, static_cast<uint16_t>(base + reg));
    return 0;
}

__attribute__((weak)) void ChipWrite(System& s, uint8_t reg, uint8_t value) {
    const auto base = static_cast<uint16_t>(s.chipAccess.base);
    if (s.chipAccess.method == 1) {
        PortWrite8(s, static_cast<uint16_t>(base + 5), reg);
        PortWrite8(s, static_cast<uint16_t>(base + 6), value);
    } else if (s.chipAccess.method == 3) {
        PortWrite8(s, static_cast<uint16_t>(base + reg), value);
    }
}

__attribute__((weak)) int SmbusTransferByte(System&, unsigned, int, uint8_t, uint8_t&) {
    return 0;
}
__attribute__((weak)) int SmbusTransferWord(System&, unsigned, int, uint8_t, uint16_t&) {
    return 0;
}
__attribute__((weak)) double ReadLm75Temperature(System&, int, uint8_t) {
    return 0.0;
}
__attribute__((weak)) int8_t ReadMax1617Temperature(System&, int, int) {
    return 0;
}
__attribute__((weak)) int Lm75Present(const System& s, int i) {
    return (s.addOns.Lm75Mask >> i) & 1;
}
__attribute__((weak)) int Max1617Present(const System& s, int i) {
    return (s.addOns.Max1617Mask >> i) & 1;
}
__attribute__((weak)) double NominalCoreVoltage(const char*, uint32_t) {
    return 0.0;
}
__attribute__((weak)) const char* AltVoltLabel(const System& s) {
    const int32_t id = s.chip.ChipId;
    return id == 0x33 || id == 0x34 || (id & 0xF0) == 0xA0 ? "+5Vsb" : "+2.5V";
}

}  // namespace kelvora
