/*
 * Serves SMBus byte and word transfers by cutting the command to a two-bit pointer. Reads take the
 * temperature live from the parent's bytes, while configuration and limits are kept here. Every
 * transfer reports success, even a write that is dropped.
 */
#include "sim/chips/winbond_subclient.h"

namespace kelvora::sim {

uint16_t WinbondSubclient::Word(unsigned pointer) const {
    switch (pointer) {
        case 0:
            return static_cast<uint16_t>(high_ << 8 | (low_ & 0x80));
        case 1:
            return static_cast<uint16_t>(config_ << 8 | config_);
        case 2:
            return hysteresis_;
        default:
            return overTemp_;
    }
}

bool WinbondSubclient::ReadByte(uint8_t command, uint8_t& value) {
    const unsigned pointer = command & 3;
    // A byte read returns the high half, so 0x4B80 reads as 0x4B and the half degree is lost.
    value = pointer == 1 ? config_ : static_cast<uint8_t>(Word(pointer) >> 8);
    return true;
}

bool WinbondSubclient::WriteByte(uint8_t command, uint8_t value) {
    if ((command & 3) == 1)
        config_ = value;
    return true;
}

bool WinbondSubclient::ReadWord(uint8_t command, uint16_t& value) {
    value = Word(command & 3);
    return true;
}

bool WinbondSubclient::WriteWord(uint8_t command, uint16_t value) {
    switch (command & 3) {
        case 1:
            config_ = static_cast<uint8_t>(value >> 8);
            break;
        case 2:
            // Only nine bits are kept: 0x4BFF is stored as 0x4B80, 75.5 degrees.
            hysteresis_ = value & 0xFF80;
            break;
        case 3:
            overTemp_ = value & 0xFF80;
            break;
        default:
            break;  // the reading is read-only
    }
    return true;
}

}  // namespace kelvora::sim
