#include "sensors/detect.h"

#include "hw/kernel_ports.h"
#include "hw/pci_config.h"
#include "hw/port_access.h"
#include "platform/named_mutex.h"
#include "sensors/bridge_monitors.h"
#include "sensors/chip_access.h"
#include "sensors/chip_codes.h"
#include "sensors/chip_registers.h"
#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

namespace {

constexpr unsigned kSmbusFirstMonitor = 0x28;
constexpr unsigned kSmbusLastMonitor = 0x2F;

// The ports from `base` through `base + count - 1`.
PortSpan Ports(int32_t base, int count) {
    return {static_cast<uint16_t>(base), static_cast<uint16_t>(base + count - 1)};
}

// The eight ports of the LM78 family's ISA pair (index at +5, data at +6), which the
// SiS bridge's window shares.
constexpr int kIsaPairPorts = 8;
constexpr int kViaWindowPorts = 0x80;
constexpr int kPc87366BlockPorts = 0x10;

bool SuperIoPortsUsable(System& s) {
    return MayUsePorts(s, "Super-I/O configuration ports", Ports(s.chipAccess.superIoPort, 2));
}

// Returns true when the SiS bridge's monitor decides the chip.
bool ProbeSis(System& s) {
    namespace sis = sis5595_bridge;
    unsigned bus = 0, dev = 0;
    if (!PciFindDevice(s, sis::kVendor, sis::kDevice, sis::kFunction, bus, dev))
        return false;
    const uint32_t rev = PciConfigRead(s, bus, dev, sis::kFunction, sis::kRevision) & 0xFF;
    if (rev != sis::kSis5595Revision && rev < sis::kFirstSis5595bRevision)
        return false;
    if ((PciConfigRead(s, bus, dev, sis::kFunction, sis::kMonitorEnable) &
         sis::kMonitorEnableBit) == 0)
        return false;
    const auto base = static_cast<int32_t>(
        PciConfigRead(s, bus, dev, sis::kFunction, sis::kMonitorBase) & 0xFFF0);
    // A window at 0 would put the index/data pair on the DMA controller's ports.
    if (base == 0 || !MayUsePorts(s, "SiS5595 hardware monitor", Ports(base, kIsaPairPorts)))
        return false;
    s.chipAccess.base = base;
    s.chip.ChipId = rev == sis::kSis5595Revision ? chip::kSis5595 : chip::kSis5595b;
    return true;
}

// Returns true when the VIA bridge's monitor window decides the chip. Sets
// viaBridgeFound whenever the bridge exists, enabled or not.
bool ProbeVia(System& s, bool& viaBridgeFound) {
    namespace via = vt82c686a_bridge;
    viaBridgeFound = false;
    unsigned bus = 0, dev = 0;
    if (!PciFindDevice(s, via::kVendor, via::kDevice, via::kFunction, bus, dev))
        return false;
    viaBridgeFound = true;
    if ((PciConfigRead(s, bus, dev, via::kFunction, via::kMonitorEnable) & 1) == 0)
        return false;
    const auto base = static_cast<int32_t>(
        PciConfigRead(s, bus, dev, via::kFunction, via::kMonitorBase) & via::kMonitorBaseMask);
    // A window at 0 would cover the DMA controller, the interrupt controllers and the
    // timer: the monitor is passed over as if it were switched off.
    if (base == 0 || !MayUsePorts(s, "VT82C686A hardware monitor", Ports(base, kViaWindowPorts)))
        return false;
    s.chipAccess.base = base;
    s.chip.ChipId = chip::kVt82c686a;
    s.chipAccess.method = kAccessWindow;
    return true;
}

// All eight ports of the ISA base are read; an empty bus answers 0xFF on the ones
// the LM78 family always decodes.
void ProbeIsaBase(System& s) {
    if (!MayUsePorts(s, "ISA monitor chip", Ports(s.chipAccess.base, kIsaPairPorts)))
        return;
    uint8_t port[8];
    for (int i = 0; i < 8; ++i) {
        port[i] = PortRead8(s, static_cast<uint16_t>(s.chipAccess.base + i));
    }
    const bool empty = port[0] == 0xFF && port[4] == 0xFF && port[lm78::kIsaIndexPort] == 0xFF &&
                       port[lm78::kIsaDataPort] == 0xFF;
    if (!empty)
        IdentifyLm78Family(s);
}

void CreateIsaMutex(System& s) {
    if (s.platform.mutexes == nullptr)
        return;
    s.chipAccess.isaMutex = s.platform.mutexes->Create(kIsaMutexName);
}

// A register file that repeats every 0x40 addresses (LM80, or the VT82C686A monitor
// answering on the SMBus) is told apart from chips that alias every 0x20 addresses:
// readings 2 and 3 (0x22, 0x23) that equal registers 0x02 and 0x03 skip the address;
// otherwise register 5 must read the same at 0x45, 0x85 and 0xC5.
int32_t AliasTest(System& s, bool viaBridgeFound) {
    const uint8_t r22 = ChipRead(s, 0x22);
    const uint8_t r02 = ChipRead(s, 0x02);
    if (r22 == r02) {
        const uint8_t r23 = ChipRead(s, 0x23);
        const uint8_t r03 = ChipRead(s, 0x03);
        if (r23 == r03)
            return chip::kNone;  // the address is skipped
    }
    constexpr uint8_t kProbe = 0x05;
    const uint8_t r5 = ChipRead(s, kProbe);
    for (const uint8_t repeat :
         {uint8_t{kProbe + 0x40}, uint8_t{kProbe + 0x80}, uint8_t{kProbe + 0xC0}}) {
        if (r5 != ChipRead(s, repeat))
            return chip::kNone;
    }
    return viaBridgeFound ? chip::kVt82c686a : chip::kLm80;
}

// The Genesys parts hold their chip ID in register 0x00, which ignores the write of
// 0x01 that a plain read/write register would read back.
int32_t GenesysOrAliasTest(System& s, bool viaBridgeFound) {
    ChipWrite(s, gl5xx::kChipId, 0x01);
    const uint8_t r0 = ChipRead(s, gl5xx::kChipId);
    switch (r0) {
        case gl5xx::kGl518ChipId:
            return chip::kGl518sm;
        case gl5xx::kGl520ChipId:
            return chip::kGl520sm;
        case gl5xx::kGl525ChipId:
            return chip::kGl525sm;
        default:
            break;
    }
    if (r0 & 0x80)
        return chip::kNone;
    return AliasTest(s, viaBridgeFound);
}

// The company and stepping bytes of the National, Analog Devices and Heceta parts:
// steppings 0xC0 and above are the temperature-only parts, 0x10 (or National's company
// ID) the LM87 kind, 0x20 the ADM1025 kind.
int32_t IdentifyByStepping(System& s, bool viaBridgeFound) {
    const uint8_t company = ChipRead(s, lm78::kCompanyId);
    const uint8_t rev = ChipRead(s, lm78::kRevision) & 0xF0;
    s.chip.ChipRevision = rev;  // left behind even when this address yields nothing
    if (rev >= 0xC0)
        return chip::kThmc50Class;
    if (rev == 0x10 || company == 0x02)
        return chip::kLm87Class;
    if (rev == 0x20)
        return chip::kAdm1025Class;
    return GenesysOrAliasTest(s, viaBridgeFound);
}

// The identification chain at one SMBus address that answered a read; the chip code
// or 0.
int32_t IdentifySmbusAddress(System& s, bool viaBridgeFound) {
    if (ChipRead(s, lm78::kSerialAddress) == s.chipAccess.base) {
        IdentifyLm78Family(s);
        if (s.chip.ChipId != chip::kNone)
            return s.chip.ChipId;
    }
    const uint16_t vendor = ChipReadWide(s, winbond::kVendorId);
    if (vendor == winbond::kVendorAsus && ChipRead(s, lm78::kChipId) == winbond::kAs99127fChipId)
        return chip::kAs99127f;
    if (vendor == winbond::kVendorWinbond && ChipRead(s, lm78::kChipId) == winbond::kAs99127fChipId)
        return chip::kAs99127fRev2;
    // The W83L784R keeps Winbond's vendor word in 0x4C (low byte) and 0x4D (high
    // byte) and its chip ID in 0x4E.
    if (ChipRead(s, w83l784r::kVendorLow) == (winbond::kVendorWinbond & 0xFF) &&
        ChipRead(s, w83l784r::kVendorHigh) == (winbond::kVendorWinbond >> 8) &&
        ChipRead(s, w83l784r::kChipId) == w83l784r::kChipIdValue) {
        return chip::kW83l784r;
    }
    return IdentifyByStepping(s, viaBridgeFound);
}

void ScanSmbusMonitors(System& s, bool viaBridgeFound) {
    s.chipAccess.method = kAccessSmbus;
    s.chip.ChipId = chip::kNone;
    for (s.chipAccess.base = kSmbusFirstMonitor;
         s.chipAccess.base <= static_cast<int32_t>(kSmbusLastMonitor); ++s.chipAccess.base) {
        uint8_t probe = 0;
        if (!SmbusTransferByte(s, static_cast<unsigned>(s.chipAccess.base), kSmbusRead, 0x00,
                               probe)) {
            continue;
        }
        s.chip.ChipId = IdentifySmbusAddress(s, viaBridgeFound);
        if (s.chip.ChipId != chip::kNone)
            return;
    }
}

// The I/O base of a Super-I/O logical device, or 0 when the device does not decode
// its block: switched off (bit 0 of 0x30, activate, clear) or given no base. Nothing
// is ever read or written through a base of 0.
uint16_t LogicalDeviceBase(System& s, uint8_t device) {
    SioWrite(s, superio_reg::kLogicalDevice, device);
    if ((SioRead(s, superio_reg::kActivate) & 0x01) == 0)
        return 0;
    const uint8_t high = SioRead(s, superio_reg::kBaseHigh);
    const uint8_t low = SioRead(s, superio_reg::kBaseLow);
    return static_cast<uint16_t>(high << 8 | low);
}

// The Winbond parts by the high nibble of their chip ID (register 0x58).
struct WinbondChipId {
    uint8_t nibble;
    int32_t code;
};
constexpr WinbondChipId kWinbondChipIds[] = {
    {0x10, chip::kW83781d}, {0x20, chip::kW83627hf}, {0x30, chip::kW83782d},
    {0x40, chip::kW83783s}, {0x60, chip::kW83697hf},
};

int32_t WinbondChip(uint8_t chipIdRegister) {
    for (const WinbondChipId& row : kWinbondChipIds) {
        if (row.nibble == (chipIdRegister & 0xF0))
            return row.code;
    }
    return chip::kNone;
}

// The LM78 kind by the ID bits 6-7 of register 0x49.
int32_t Lm78ByIdBits(System& s) {
    const bool overSmbus = s.chipAccess.method == kAccessSmbus;
    switch (ChipRead(s, lm78::kChipIdBits) & 0xC0) {
        case 0x00:
            return overSmbus && ChipRead(s, lm78::kRevision) == ali_m5897::kRevisionValue
                       ? chip::kAliM5897
                       : chip::kLm78;
        case 0x40:
            return chip::kLm78J;
        case 0xC0:
            return chip::kLm79;
        default:
            // The serial-bus-only select: the LM81 kind, over the SMBus only.
            return overSmbus ? chip::kLm81Class : chip::kNone;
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
    if (s.chip.ChipId != chip::kNone) {
        CreateIsaMutex(s);
        return;
    }
    if (!s.smbusHost.present)
        return;
    ScanSmbusMonitors(s, viaBridgeFound);
    if (s.chip.ChipId == chip::kNone)
        ProbePc87366(s);
}

void IdentifyLm78Family(System& s) {
    ChipWrite(s, winbond::kBankSelect, 0x00);  // Winbond bank 0 with the low byte selected
    if (ChipReadWide(s, winbond::kVendorId) == winbond::kVendorWinbond) {
        const uint8_t chipIdRegister = ChipRead(s, lm78::kChipId);
        // The second AS99127F carries Winbond's vendor word and, unlike the first,
        // its own address in 0x48, so it arrives here; its chip ID 0x31 would read
        // as a W83782D by the high nibble alone.
        s.chip.ChipId = chipIdRegister == winbond::kAs99127fChipId ? chip::kAs99127fRev2
                                                                   : WinbondChip(chipIdRegister);
        return;
    }
    const uint8_t r = ChipRead(s, lm78::kChipId);
    if (r == ite::kVendorIdValue) {
        s.chip.ChipId = ChipRead(s, ite::kVid) != 0 ? chip::kIt8712f : chip::kSis950;
        return;
    }
    if (r == mtp008::kChipIdValue) {
        s.chip.ChipId = chip::kMtp008;
        return;
    }
    s.chip.ChipId = Lm78ByIdBits(s);
}

void ProbePc87366(System& s) {
    if (s.chipAccess.superIoPort == 0 || !SuperIoPortsUsable(s))
        return;
    if (SioRead(s, superio_reg::kDeviceId) != pc87366::kDeviceIdValue)
        return;
    const uint16_t fan = LogicalDeviceBase(s, pc87366::kFanDevice);
    const uint16_t volt = LogicalDeviceBase(s, pc87366::kVoltageDevice);
    const uint16_t temp = LogicalDeviceBase(s, pc87366::kTemperatureDevice);
    // The readout needs all three blocks; one that does not decode would send its
    // channel selects to the DMA controller's ports, so the part is taken as absent.
    if (fan == 0 || volt == 0 || temp == 0)
        return;
    if (!MayUsePorts(s, "PC87366 fan block", Ports(fan, kPc87366BlockPorts)) ||
        !MayUsePorts(s, "PC87366 voltage block", Ports(volt, kPc87366BlockPorts)) ||
        !MayUsePorts(s, "PC87366 temperature block", Ports(temp, kPc87366BlockPorts)))
        return;
    s.chip.ChipId = chip::kPc87366;
    s.chipAccess.base = fan;
    s.chipAccess.voltBase = volt;
    s.chipAccess.tempBase = temp;
    s.chipAccess.method = kAccessPc87366;
}

void ProbeSmscSuperIo(System& s) {
    if (s.chipAccess.superIoPort == 0 || !SuperIoPortsUsable(s))
        return;
    const auto port = static_cast<uint16_t>(s.chipAccess.superIoPort);
    PortWrite8(s, port, lpc47::kEnterConfiguration);
    const int32_t code = SuperIoCodeForDeviceId(SioRead(s, superio_reg::kDeviceId));
    if (code != superio::kNone) {
        // The fans are read from the runtime block: without one, there are none.
        const uint16_t runtime = LogicalDeviceBase(s, lpc47::kRuntimeDevice);
        if (runtime != 0 &&
            MayUsePorts(s, "SMSC fan registers",
                        {static_cast<uint16_t>(runtime + lpc47::kFanDivisors),
                         static_cast<uint16_t>(runtime + lpc47::kFan1Preload + 1)})) {
            s.chip.SuperIoCode = code;
            s.chipAccess.sioRuntimeBase = runtime;
        }
    }
    PortWrite8(s, port, lpc47::kLeaveConfiguration);  // whatever was found
}

}  // namespace kelvora
