#include "sensors/board_prep.h"

#include "hw/pci_config.h"
#include "platform/registry_ops.h"
#include "sensors/bridge_monitors.h"
#include "sensors/chip_access.h"
#include "system.h"

namespace kelvora {

namespace {

// VT82C686A function 4: hardware-monitor I/O base in 0x70, enable in bit 0 of 0x74.
// A monitor without a base is left off: it would answer at the DMA controller's ports.
void SwitchOnViaMonitor(System& s) {
    namespace via = vt82c686a_bridge;
    unsigned bus = 0, dev = 0;
    if (!PciFindDevice(s, via::kVendor, via::kDevice, via::kFunction, bus, dev))
        return;
    const uint32_t base =
        PciConfigRead(s, bus, dev, via::kFunction, via::kMonitorBase) & via::kMonitorBaseMask;
    const uint32_t enable = PciConfigRead(s, bus, dev, via::kFunction, via::kMonitorEnable);
    if ((enable & 1) == 0 && base != 0)
        PciConfigWrite(s, bus, dev, via::kFunction, via::kMonitorEnable, enable | 1);
}

}  // namespace

int32_t PrepareBoard(System& s) {
    int32_t type = 0;
    if (s.platform.registry != nullptr) {
        ReadDwordValue(*s.platform.registry, "MotherboardType", type);
    }
    switch (type) {
        case 2:
            SwitchOnViaMonitor(s);
            break;
        case 3:
            SetSuperIoPort(s, 0x2E);
            break;
        case 4:
            SetSuperIoPort(s, 0x4E);
            break;
        default:
            break;  // no Super-I/O probe
    }
    return type;
}

}  // namespace kelvora
