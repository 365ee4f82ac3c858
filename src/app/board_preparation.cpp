#include "app/init_instance.h"
#include "hw/pci_config.h"
#include "platform/registry_store.h"
#include "sensors/chip_access.h"
#include "settings/registry_ops.h"
#include "system.h"

namespace kelvora {

namespace {

// The VT82C686A's hardware monitor (function 4) is off after reset: bit 0 of its
// register 0x74 switches it on, once its I/O base (register 0x70) is set.
void SwitchOnVt82c686aMonitor(System& s) {
    unsigned bus = 0, dev = 0;
    if (PciFindDevice(s, 0x1106, 0x3057, 4, bus, dev) == 0)
        return;
    const uint32_t base = PciConfigRead(s, bus, dev, 4, 0x70) & 0xFF80;
    const uint32_t enable = PciConfigRead(s, bus, dev, 4, 0x74);
    if ((enable & 1) == 0 && base != 0)
        PciConfigWrite(s, bus, dev, 4, 0x74, enable | 1);
}

}  // namespace

void PrepareBoard(System& s) {
    if (s.platform.registry != nullptr) {
        ReadDwordValue(*s.platform.registry, "MotherboardType", s.settings.MotherboardType);
    }
    switch (s.settings.MotherboardType) {
        case 2:
            SwitchOnVt82c686aMonitor(s);
            break;
        case 3:
            SetSuperIoPort(s, 0x2E);
            break;
        case 4:
            SetSuperIoPort(s, 0x4E);
            break;
        default:
            break;
    }
}

}  // namespace kelvora
