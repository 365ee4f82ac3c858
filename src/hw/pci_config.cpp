#include "hw/pci_config.h"

#include "hw/port_access.h"

namespace kelvora {

uint32_t PciConfigAddress(unsigned bus, unsigned device, unsigned function, unsigned reg) {
    return 0x80000000u | (bus & 0xFFu) << 16 | (device & 0x1Fu) << 11 | (function & 7u) << 8 |
           (reg & 0xFCu);
}

uint32_t PciConfigRead(System& s, unsigned bus, unsigned device, unsigned function, unsigned reg) {
    PortWrite32(s, kPciAddressPort, PciConfigAddress(bus, device, function, reg));
    const uint32_t value = PortRead32(s, kPciDataPort);
    PortWrite32(s, kPciAddressPort, 0);
    return value;
}

void PciConfigWrite(System& s, unsigned bus, unsigned device, unsigned function, unsigned reg,
                    uint32_t value) {
    const uint32_t saved = PortRead32(s, kPciAddressPort);
    PortWrite32(s, kPciAddressPort, PciConfigAddress(bus, device, function, reg));
    PortWrite32(s, kPciDataPort, value);
    PortWrite32(s, kPciAddressPort, saved);
}

int PciFindDevice(System& s, uint16_t vendor, uint16_t device, unsigned function, unsigned& bus,
                  unsigned& dev) {
    // Register 0 holds the vendor ID in its low word and the device ID in its high word.
    const uint32_t wanted = static_cast<uint32_t>(vendor) | static_cast<uint32_t>(device) << 16;
    // Only the first 16 buses are searched, bus-major, and only the given function.
    for (unsigned b = 0; b <= 15; ++b) {
        for (unsigned d = 0; d <= 31; ++d) {
            if (PciConfigRead(s, b, d, function, 0) == wanted) {
                bus = b;
                dev = d;
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace kelvora
