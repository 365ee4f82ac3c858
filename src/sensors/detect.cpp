#include "sensors/detect.h"

#include "hw/pci_config.h"
#include "hw/port_access.h"
#include "platform/named_mutex.h"
#include "sensors/chip_access.h"
#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

namespace {

// SiS5595 south bridge: the monitor is enabled by bit 7 of configuration byte 0x7B,
// and its index/data pair sits at the base in dword 0x68.
constexpr uint16_t kSisVendor = 0x1039;
constexpr uint16_t kSisBridge = 0x0008;

// VT82C686A power-management function 4: monitor enable in bit 0 of 0x74, I/O base in
// 0x70 (128-byte aligned).
constexpr uint16_t kViaVendor = 0x1106;
constexpr uint16_t kViaBridge = 0x3057;
constexpr unsigned kViaFunction = 4;

constexpr unsigned kSmbusFirstMonitor = 0x28;
constexpr unsigned kSmbusLastMonitor = 0x2F;

// Returns true when the SiS bridge's monitor decides the chip.
bool ProbeSis(System& s) {
    unsigned bus = 0, dev = 0;
    if (!PciFindDevice(s, kSisVendor, kSisBridge, 0, bus, dev))
        return false;
    const uint32_t rev = PciConfigRead(s, bus, dev, 0, 0x08) & 0xFF;
    if (rev != 0x01 && rev < 0xB0)
        return false;
    if ((PciConfigRead(s, bus, dev, 0, 0x7B) & 0x80000000u) == 0)
        return false;
    const auto base = static_cast<int32_t>(PciConfigRead(s, bus, dev, 0, 0x68) & 0xFFF0);
    // A window at 0 would put the index/data pair on the DMA controller's ports.
    if (base == 0)
        return false;
    s.chipAccess.base = base;
    s.chip.ChipId = rev == 0x01 ? 0x60 : 0x61;
    return true;
}

// Returns true when the VIA bridge's monitor window decides the chip. Sets
// viaBridgeFound whenever the bridge exists, enabled or not.
bool ProbeVia(System& s, bool& viaBridgeFound) {
    viaBridgeFound = false;
    unsigned bus = 0, dev = 0;
    if (!PciFindDevice(s, kViaVendor, kViaBridge, kViaFunction, bus, dev))
        return false;
    viaBridgeFound = true;
    if ((PciConfigRead(s, bus, dev, kViaFunction, 0x74) & 1) == 0)
        return false;
    const auto base = static_cast<int32_t>(PciConfigRead(s, bus, dev, kViaFunction, 0x70) & 0xFF80);
    // A window at 0 would cover the DMA controller, the interrupt controllers and the
    // timer: the monitor is passed over as if it were switched off.
    if (base == 0)
        return false;
    s.chipAccess.base = base;
    s.chip.ChipId = 0x70;
    s.chipAccess.method = kAccessWindow;
    return true;
}

// All eight ports of the ISA base are read; an empty bus answers 0xFF on the ones
// the LM78 family always decodes.
void ProbeIsaBase(System& s) {
    uint8_t port[8];
    for (int i = 0; i < 8; ++i) {
        port[i] = PortRead8(s, static_cast<uint16_t>(s.chipAccess.base + i));
    }
    const bool empty = port[0] == 0xFF && port[4] == 0xFF && port[5] == 0xFF && port[6] == 0xFF;
    if (!empty)
        IdentifyLm78Family(s);
}

void CreateIsaMutex(System& s) {
    if (s.platform.mutexes == nullptr)
        return;
    s.chipAccess.isaMutex = s.platform.mutexes->Create(kIsaMutexName);
}

// A register file that repeats every 0x40 addresses (LM80, or the VT82C686A monitor
// answering on the SMBus) is told apart from chips that alias every 0x20 addresses.
int32_t AliasTest(System& s, bool viaBridgeFound) {
    const uint8_t r22 = ChipRead(s, 0x22);
    const uint8_t r02 = ChipRead(s, 0x02);
    if (r22 == r02) {
        const uint8_t r23 = ChipRead(s, 0x23);
        const uint8_t r03 = ChipRead(s, 0x03);
        if (r23 == r03)
            return 0;  // the address is skipped
    }
    const uint8_t r5 = ChipRead(s, 0x05);
    if (r5 != ChipRead(s, 0x45))
        return 0;
    if (r5 != ChipRead(s, 0x85))
        return 0;
    if (r5 != ChipRead(s, 0xC5))
        return 0;
    return viaBridgeFound ? 0x70 : 0x20;
}

// The Genesys parts hold their chip ID in register 0x00, which ignores the write of
// 0x01 that a plain read/write register would read back.
int32_t GenesysOrAliasTest(System& s, bool viaBridgeFound) {
    ChipWrite(s, 0x00, 0x01);
    const uint8_t r0 = ChipRead(s, 0x00);
    switch (r0) {
        case 0x80:
            return 0x80;
        case 0x20:
            return 0x88;
        case 0x25:
            return 0x90;
        default:
            break;
    }
    if (r0 & 0x80)
        return 0;
    return AliasTest(s, viaBridgeFound);
}

// The identification chain at one SMBus address that answered a read; the chip code
// or 0.
int32_t IdentifySmbusAddress(System& s, bool viaBridgeFound) {
    if (ChipRead(s, 0x48) == s.chipAccess.base) {
        IdentifyLm78Family(s);
        if (s.chip.ChipId != 0)
            return s.chip.ChipId;
    }
    const uint16_t vendor = ChipReadWide(s, 0x4F);
    if (vendor == 0x12C3 && ChipRead(s, 0x58) == 0x31)
        return 0x31;
    if (vendor == 0x5CA3 && ChipRead(s, 0x58) == 0x31)
        return 0x32;
    // The W83L784R keeps Winbond's vendor word in 0x4C (low byte) and 0x4D (high
    // byte) and its chip ID in 0x4E.
    if (ChipRead(s, 0x4C) == 0xA3 && ChipRead(s, 0x4D) == 0x5C && ChipRead(s, 0x4E) == 0x50) {
        return 0x37;
    }
    const uint8_t company = ChipRead(s, 0x3E);
    const uint8_t rev = ChipRead(s, 0x3F) & 0xF0;
    s.chip.ChipRevision = rev;  // left behind even when this address yields nothing
    if (rev >= 0xC0)
        return 0xD0;
    if (rev == 0x10 || company == 0x02)
        return 0x50;
    if (rev == 0x20)
        return 0x58;
    return GenesysOrAliasTest(s, viaBridgeFound);
}

void ScanSmbusMonitors(System& s, bool viaBridgeFound) {
    s.chipAccess.method = kAccessSmbus;
    s.chip.ChipId = 0;
    for (s.chipAccess.base = kSmbusFirstMonitor;
         s.chipAccess.base <= static_cast<int32_t>(kSmbusLastMonitor); ++s.chipAccess.base) {
        uint8_t probe = 0;
        if (!SmbusTransferByte(s, static_cast<unsigned>(s.chipAccess.base), kSmbusRead, 0x00,
                               probe)) {
            continue;
        }
        s.chip.ChipId = IdentifySmbusAddress(s, viaBridgeFound);
        if (s.chip.ChipId != 0)
            return;
    }
}

// The I/O base of a Super-I/O logical device, or 0 when the device does not decode
// its block: switched off (bit 0 of 0x30, activate, clear) or given no base. Nothing
// is ever read or written through a base of 0.
uint16_t LogicalDeviceBase(System& s, uint8_t device) {
    SioWrite(s, 0x07, device);
    if ((SioRead(s, 0x30) & 0x01) == 0)
        return 0;
    const uint8_t high = SioRead(s, 0x60);
    const uint8_t low = SioRead(s, 0x61);
    return static_cast<uint16_t>(high << 8 | low);
}

int32_t WinbondChip(uint8_t chipIdRegister) {
    switch (chipIdRegister & 0xF0) {
        case 0x10:
            return 0x30;
        case 0x20:
            return 0x33;
        case 0x30:
            return 0x34;
        case 0x40:
            return 0x35;
        case 0x60:
            return 0x36;
        default:
            return 0;
    }
}

}  // namespace

void DetectChip(System& s) {
    s.chipAccess.method = kAccessIsa;
    if (ProbeSis(s))
        return;  // ISA pair in the PCI window, no mutex
    bool viaBridgeFound = false;
    if (ProbeVia(s, viaBridgeFound))
        return;
    ProbeIsaBase(s);
    if (s.chip.ChipId != 0) {
        CreateIsaMutex(s);
        return;
    }
    if (!s.smbusHost.present)
        return;
    ScanSmbusMonitors(s, viaBridgeFound);
    if (s.chip.ChipId == 0)
        ProbePc87366(s);
}

void IdentifyLm78Family(System& s) {
    ChipWrite(s, 0x4E, 0x00);  // Winbond bank 0 with the low byte selected
    if (ChipReadWide(s, 0x4F) == 0x5CA3) {
        const uint8_t chipIdRegister = ChipRead(s, 0x58);
        // The second AS99127F carries Winbond's vendor word and, unlike the first,
        // its own address in 0x48, so it arrives here; its chip ID 0x31 would read
        // as a W83782D by the high nibble alone.
        s.chip.ChipId = chipIdRegister == 0x31 ? 0x32 : WinbondChip(chipIdRegister);
        return;
    }
    const uint8_t r = ChipRead(s, 0x58);
    if (r == 0x90) {
        s.chip.ChipId = ChipRead(s, 0x0A) != 0 ? 0xA1 : 0xA0;
        return;
    }
    if (r == 0xAC) {
        s.chip.ChipId = 0x18;
        return;
    }
    const bool overSmbus = s.chipAccess.method == kAccessSmbus;
    switch (ChipRead(s, 0x49) & 0xC0) {
        case 0x00:
            s.chip.ChipId = overSmbus && ChipRead(s, 0x3F) == 0x01 ? 0xB0 : 0x10;
            return;
        case 0x40:
            s.chip.ChipId = 0x11;
            return;
        case 0xC0:
            s.chip.ChipId = 0x12;
            return;
        default:
            if (overSmbus)
                s.chip.ChipId = 0x40;
            return;
    }
}

void ProbePc87366(System& s) {
    if (s.chipAccess.superIoPort == 0)
        return;
    if (SioRead(s, 0x20) != 0xE9)
        return;
    const uint16_t fan = LogicalDeviceBase(s, 0x09);   // fan speed
    const uint16_t volt = LogicalDeviceBase(s, 0x0D);  // voltage-level monitor
    const uint16_t temp = LogicalDeviceBase(s, 0x0E);  // temperature sensor
    // The readout needs all three blocks; one that does not decode would send its
    // channel selects to the DMA controller's ports, so the part is taken as absent.
    if (fan == 0 || volt == 0 || temp == 0)
        return;
    s.chip.ChipId = 0xC0;
    s.chipAccess.base = fan;
    s.chipAccess.voltBase = volt;
    s.chipAccess.tempBase = temp;
    s.chipAccess.method = kAccessPc87366;
}

void ProbeSmscSuperIo(System& s) {
    if (s.chipAccess.superIoPort == 0)
        return;
    const auto port = static_cast<uint16_t>(s.chipAccess.superIoPort);
    PortWrite8(s, port, 0x55);  // enter the configuration state
    const int32_t code = SuperIoCodeForDeviceId(SioRead(s, 0x20));
    if (code != 0) {
        // The fans are read from the runtime block: without one, there are none.
        const uint16_t runtime = LogicalDeviceBase(s, 0x0A);
        if (runtime != 0) {
            s.chip.SuperIoCode = code;
            s.chipAccess.sioRuntimeBase = runtime;
        }
    }
    PortWrite8(s, port, 0xAA);  // leave it, whatever was found
}

}  // namespace kelvora
