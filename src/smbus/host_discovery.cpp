#include "smbus/host_discovery.h"

#include "hw/kernel_ports.h"
#include "hw/pci_config.h"
#include "platform/named_mutex.h"
#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

namespace {

// A PCI function found by the search: where it is and which function number.
struct Found {
    unsigned bus = 0;
    unsigned dev = 0;
    unsigned function = 0;
};

uint32_t Read(System& s, const Found& f, unsigned reg) {
    return PciConfigRead(s, f.bus, f.dev, f.function, reg);
}

void Write(System& s, const Found& f, unsigned reg, uint32_t value) {
    PciConfigWrite(s, f.bus, f.dev, f.function, reg, value);
}

bool Bit(uint32_t value, unsigned bit) {
    return ((value >> bit) & 1u) != 0;
}

uint16_t BaseOf(uint32_t value) {
    return static_cast<uint16_t>(value & 0xFFF0u);
}

uint32_t Revision(System& s, const Found& f) {
    return Read(s, f, 0x08) & 0xFFu;
}

// Reads a dword and, when `bit` is set in it, writes it back with the bit cleared.
// True when it cleared the bit (the caller then owes the restore).
bool ClearIfSet(System& s, const Found& f, unsigned reg, unsigned bit) {
    const uint32_t v = Read(s, f, reg);
    if (!Bit(v, bit))
        return false;
    Write(s, f, reg, v & ~(1u << bit));
    return true;
}

void SetBit(System& s, const Found& f, unsigned reg, unsigned bit) {
    Write(s, f, reg, Read(s, f, reg) | 1u << bit);
}

// Each procedure returns false when it stops (discovery ends, no final step) and
// true when it runs to its end.
using Procedure = bool (*)(System&, const Found&);

// The I/O base read from the host's base register of function `f`. A base of 0 is no
// host's: the ports there are the DMA controller's, so the host is found but not
// usable, and the Info page shows it the way it shows a disabled one.
void TakeBase(System& s, const Found& f, uint32_t baseRegister) {
    s.smbusHost.base = BaseOf(baseRegister);
    s.smbusHost.present = s.smbusHost.base != 0;
    s.smbusHost.place = {f.bus, f.dev, f.function};
}

// Shared tail of the PIIX4-like hosts: host enable at bit 16 of 0xD0 (byte 0xD2
// bit 0), I/O base at 0x90.
bool HostEnableAndBase90(System& s, const Found& f) {
    if (!Bit(Read(s, f, 0xD0), 16))
        return false;
    TakeBase(s, f, Read(s, f, 0x90));
    return true;
}

bool IoSpaceEnabled(System& s, const Found& f) {
    return Bit(Read(s, f, 0x04), 0);
}

bool Piix4Procedure(System& s, const Found& f) {
    if (s.smbusHost.code == 0x10 && (Revision(s, f) & 0x0F) > 1)
        s.smbusHost.code = 0x11;
    if (!IoSpaceEnabled(s, f))
        return false;
    return HostEnableAndBase90(s, f);
}

// The SLC90E66 and the OSB4 share the PIIX4 tests but not its revision split.
bool CommandAndHostEnableProcedure(System& s, const Found& f) {
    if (!IoSpaceEnabled(s, f))
        return false;
    return HostEnableAndBase90(s, f);
}

bool Via596aProcedure(System& s, const Found& f) {
    if (Revision(s, f) >= 0x20) {
        s.smbusHost.code = 0x54;
        return HostEnableAndBase90(s, f);
    }
    s.smbusHost.code = 0x50;
    const uint32_t enable = Read(s, f, 0x84);
    if (!Bit(enable, 0) || !Bit(enable, 2))
        return false;
    TakeBase(s, f, Read(s, f, 0x80));
    return true;
}

bool Via686Procedure(System& s, const Found& f) {
    s.smbusHost.code = Revision(s, f) < 0x40 ? 0x55 : 0x56;
    return HostEnableAndBase90(s, f);
}

bool Via8233Procedure(System& s, const Found& f) {
    if (!Bit(Read(s, f, 0xD0), 16))
        return false;
    TakeBase(s, f, Read(s, f, 0xB0));
    return true;
}

bool AmdProcedure(System& s, const Found& f) {
    if (!Bit(Read(s, f, 0x40), 15))
        return false;
    TakeBase(s, f, Read(s, f, 0x58));
    return true;
}

// The ICH's SMBus controller is function 3 of the LPC bridge's device; the bridge's
// function-disable bit (0xF0 bit 19) hides it.
uint16_t IchSmbusDeviceId(int32_t code) {
    if (code == 0x20)
        return 0x2413;
    if (code == 0x28)
        return 0x2423;
    return 0x2443;
}

// Tests the SMBus function the bridge shows; false when discovery stops there.
bool IchSmbusFunction(System& s, int32_t code) {
    Found smb{0, 0, 3};
    if (PciFindDevice(s, 0x8086, IchSmbusDeviceId(code), 3, smb.bus, smb.dev) != 1)
        return true;  // no such function: present stays 0, and the procedure goes on
    if (!IoSpaceEnabled(s, smb))
        return false;
    if (!Bit(Read(s, smb, 0x40), 0))
        return false;
    TakeBase(s, smb, Read(s, smb, 0x20));
    return true;
}

bool IchProcedure(System& s, const Found& bridge) {
    const uint32_t disable = Read(s, bridge, 0xF0);
    const bool unhidden = Bit(disable, 19) && Bit(disable, 24);
    if (unhidden)
        Write(s, bridge, 0xF0, disable & ~(1u << 19));
    const bool goesOn = IchSmbusFunction(s, s.smbusHost.code);
    // The function is hidden again whether the procedure stopped or not.
    if (unhidden)
        SetBit(s, bridge, 0xF0, 19);
    return goesOn;
}

// ALi: the SMBus host is in the power-management unit 0x10B9:0x7101, which the
// bridge can hide (0x5C bit 26). Lock bits keep the base registers from reading.
bool FindAliPmu(System& s, Found& pmu) {
    return PciFindDevice(s, 0x10B9, 0x7101, 0, pmu.bus, pmu.dev) == 1;
}

// Probes the PMU's I/O-space enable without ever leaving it switched on. False when
// the probe found it writable (and switched it off again): discovery stops.
bool ProbeAliCommand(System& s, const Found& pmu) {
    const uint32_t command = Read(s, pmu, 0x04);
    if (Bit(command, 0))
        return true;
    Write(s, pmu, 0x04, command | 1u);
    const uint32_t again = Read(s, pmu, 0x04);
    if (Bit(again, 0)) {
        Write(s, pmu, 0x04, again & ~1u);
        return false;
    }
    s.smbusHost.code = 0x68;
    return true;
}

bool AliM1533Host(System& s, const Found& bridge, const Found& pmu, bool pmuWasHidden) {
    if (!Bit(Read(s, pmu, 0xE0), 0))
        return false;
    const bool unlocked = ClearIfSet(s, bridge, 0x74, 31);
    TakeBase(s, pmu, Read(s, pmu, 0x14));
    if (s.smbusHost.present) {
        if (unlocked)
            SetBit(s, bridge, 0x74, 31);
    } else {
        s.smbusHost.code = 0x61;
        const bool pmuUnlocked = ClearIfSet(s, pmu, 0x58, 26);
        TakeBase(s, pmu, Read(s, pmu, 0x14));
        if (pmuUnlocked)
            SetBit(s, pmu, 0x58, 26);
    }
    if (pmuWasHidden)
        SetBit(s, bridge, 0x5C, 26);
    return true;
}

bool AliM1535Host(System& s, const Found& pmu) {
    if (!Bit(Read(s, pmu, 0xF0), 0))
        return false;
    const bool unlocked = ClearIfSet(s, pmu, 0x80, 2);
    TakeBase(s, pmu, Read(s, pmu, 0xE0) >> 16);
    if (unlocked)
        SetBit(s, pmu, 0x80, 2);
    return true;
}

// The PMU's host by its code, once the PMU is visible; false when discovery stops.
bool AliHost(System& s, const Found& bridge, const Found& pmu, bool pmuWasHidden) {
    if (!ProbeAliCommand(s, pmu))
        return false;
    if (s.smbusHost.code == 0x68)
        return AliM1535Host(s, pmu);
    return AliM1533Host(s, bridge, pmu, pmuWasHidden);
}

bool AliProcedure(System& s, const Found& bridge) {
    const uint32_t revision = Revision(s, bridge);
    s.smbusHost.code = revision >= 0xC0 ? 0x62 : 0x60;
    Found pmu{0, 0, 0};
    if (FindAliPmu(s, pmu))
        return AliHost(s, bridge, pmu, false);
    if (revision < 0xC0)
        s.smbusHost.code = 0x61;
    const bool shown = ClearIfSet(s, bridge, 0x5C, 26);
    const bool goesOn = FindAliPmu(s, pmu) && AliHost(s, bridge, pmu, true);
    // A stop hides again the PMU that was shown to reach it.
    if (!goesOn && shown)
        SetBit(s, bridge, 0x5C, 26);
    return goesOn;
}

struct SearchRow {
    uint16_t vendor;
    uint16_t device;
    uint8_t function;
    int32_t code;  // the code set when found; the procedure may refine it
    Procedure procedure;
};

// The south bridges in the order they are tried; the first one found decides.
constexpr SearchRow kSearch[] = {
    {0x8086, 0x7113, 3, 0x10, Piix4Procedure},
    {0x8086, 0x2410, 0, 0x20, IchProcedure},
    {0x8086, 0x2420, 0, 0x28, IchProcedure},
    {0x8086, 0x2440, 0, 0x29, IchProcedure},
    {0x8086, 0x244C, 0, 0x2A, IchProcedure},
    {0x1055, 0x9463, 3, 0x30, CommandAndHostEnableProcedure},
    {0x1166, 0x0200, 0, 0x40, CommandAndHostEnableProcedure},
    {0x1106, 0x3050, 3, 0x50, Via596aProcedure},
    {0x1106, 0x3051, 3, 0x54, HostEnableAndBase90},
    {0x1106, 0x3057, 4, 0x55, Via686Procedure},
    {0x1106, 0x8231, 0, 0x58, Via8233Procedure},
    {0x1022, 0x7403, 3, 0x70, AmdProcedure},
    {0x1022, 0x740B, 3, 0x71, AmdProcedure},
    {0x1022, 0x7413, 3, 0x72, AmdProcedure},
    {0x10B9, 0x1533, 0, 0x60, AliProcedure},
};

struct HostName {
    int32_t code;
    const char* name;
};

constexpr HostName kHostNames[] = {
    {0x10, "Intel 82371AB"}, {0x11, "Intel 82371EB"}, {0x20, "Intel 82801AA"},
    {0x28, "Intel 82801AB"}, {0x29, "Intel 82801BA"}, {0x2A, "Intel 82801BAM"},
    {0x30, "SMSC SLC90E66"}, {0x40, "Reliance OSB4"}, {0x50, "VIA VT82C596A"},
    {0x54, "VIA VT82C596B"}, {0x55, "VIA VT82C686A"}, {0x56, "VIA VT82C686B"},
    {0x58, "VIA VT8233"},    {0x60, "ALi M1533"},     {0x61, "ALi M1543C"},
    {0x62, "ALi M1543C B1"}, {0x68, "ALi M1535"},     {0x70, "AMD-755"},
    {0x71, "AMD-756"},       {0x72, "AMD-766"},
};

constexpr const char* kSmbusMutexName = "Access_SMBUS.HTP.Method";

void FinalStep(System& s) {
    SmbusHost& h = s.smbusHost;
    h.family = h.code & 0xF0;
    // A host a kernel driver drives is left to it: the program goes on as if there
    // were none, so no SMBus chip or add-on sensor is looked for.
    if (h.present && !MayUsePorts(s, "SMBus host", SmbusHostPorts(h), &h.place)) {
        h = SmbusHost{};
        return;
    }
    if (h.present && s.platform.mutexes != nullptr) {
        h.mutex = s.platform.mutexes->Create(kSmbusMutexName);
    }
}

}  // namespace

void DiscoverSmbusHost(System& s) {
    for (const SearchRow& row : kSearch) {
        Found f{0, 0, row.function};
        if (PciFindDevice(s, row.vendor, row.device, row.function, f.bus, f.dev) != 1)
            continue;
        s.smbusHost.code = row.code;
        if (row.procedure(s, f))
            FinalStep(s);
        return;
    }
}

const char* SmbusHostName(int32_t code) {
    for (const HostName& n : kHostNames) {
        if (n.code == code)
            return n.name;
    }
    return "None";
}

}  // namespace kelvora
