#include "sensors/chip_access.h"

#include "hw/port_access.h"
#include "sensors/chip_registers.h"
#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

namespace {

// The LM78 family's ISA pair: index port at base + 5, data port at base + 6.
uint16_t IndexPort(const ChipAccess& a) {
    return static_cast<uint16_t>(a.base + lm78::kIsaIndexPort);
}
uint16_t DataPort(const ChipAccess& a) {
    return static_cast<uint16_t>(a.base + lm78::kIsaDataPort);
}
uint16_t WindowPort(const ChipAccess& a, uint8_t reg) {
    return static_cast<uint16_t>(a.base + reg);
}

// Bit 7 of the bank-select register selects the high byte of a Winbond 16-bit register.
constexpr uint8_t kBankSelect = winbond::kBankSelect;
constexpr uint8_t kHighByteSelect = 0x80;
constexpr uint8_t kLowByteSelect = 0x7F;

}  // namespace

uint8_t ChipRead(System& s, uint8_t reg) {
    const ChipAccess& a = s.chipAccess;
    switch (a.method) {
        case kAccessIsa:
            PortWrite8(s, IndexPort(a), reg);
            return PortRead8(s, DataPort(a));
        case kAccessSmbus: {
            uint8_t value = 0;  // a failed transaction leaves it 0
            (void)SmbusTransferByte(s, static_cast<unsigned>(a.base), kSmbusRead, reg, value);
            return value;
        }
        case kAccessWindow:
            return PortRead8(s, WindowPort(a, reg));
        default:
            return 0;  // no chip, or the PC87366, whose blocks are read by offset
    }
}

void ChipWrite(System& s, uint8_t reg, uint8_t value) {
    const ChipAccess& a = s.chipAccess;
    switch (a.method) {
        case kAccessIsa:
            PortWrite8(s, IndexPort(a), reg);
            PortWrite8(s, DataPort(a), value);
            return;
        case kAccessSmbus:
            // A failed write is lost; the next refresh writes again.
            (void)SmbusTransferByte(s, static_cast<unsigned>(a.base), kSmbusWrite, reg, value);
            return;
        case kAccessWindow:
            PortWrite8(s, WindowPort(a, reg), value);
            return;
        default:
            return;
    }
}

uint16_t ChipReadWide(System& s, uint8_t reg) {
    ChipWrite(s, kBankSelect, ChipRead(s, kBankSelect) & kLowByteSelect);
    const uint8_t low = ChipRead(s, reg);
    ChipWrite(s, kBankSelect, ChipRead(s, kBankSelect) | kHighByteSelect);
    const uint8_t high = ChipRead(s, reg);
    // Leave the chip with the low byte selected.
    ChipWrite(s, kBankSelect, ChipRead(s, kBankSelect) & kLowByteSelect);
    return static_cast<uint16_t>(high << 8 | low);
}

uint8_t SioRead(System& s, uint8_t reg) {
    const auto port = static_cast<uint16_t>(s.chipAccess.superIoPort);
    PortWrite8(s, port, reg);
    return PortRead8(s, static_cast<uint16_t>(port + 1));
}

void SioWrite(System& s, uint8_t reg, uint8_t value) {
    const auto port = static_cast<uint16_t>(s.chipAccess.superIoPort);
    PortWrite8(s, port, reg);
    PortWrite8(s, static_cast<uint16_t>(port + 1), value);
}

void SetSuperIoPort(System& s, int32_t port) {
    s.chipAccess.superIoPort = port;
}

}  // namespace kelvora
