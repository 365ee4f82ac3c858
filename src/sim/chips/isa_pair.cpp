/*
 * Turns port accesses into chip register accesses: the index written at base + 5 selects the
 * register that base + 6 then reads or writes.
 */
#include "sim/chips/isa_pair.h"

namespace kelvora::sim {

uint8_t IsaPair::In8(uint16_t port) {
    // The cast turns a port just below base_ into a large offset (0xFFFF for base_ - 1), which
    // matches neither port.
    const unsigned offset = static_cast<uint16_t>(port - base_);
    if (offset == 5)
        return index_;
    if (offset != 6)
        return 0xFF;
    const uint8_t value = chip_.Read(index_);
    Advance();
    return value;
}

void IsaPair::Out8(uint16_t port, uint8_t value) {
    const unsigned offset = static_cast<uint16_t>(port - base_);
    if (offset == 5) {
        index_ = static_cast<uint8_t>(value & chip_.Design().isaIndexMask);
    } else if (offset == 6) {
        chip_.Write(index_, value);
        Advance();
    }
}

void IsaPair::Advance() {
    if (!chip_.Design().mirror || index_ < 0x60 || index_ > 0x7F)
        return;
    index_ = index_ == 0x7F ? 0x60 : static_cast<uint8_t>(index_ + 1);
}

}  // namespace kelvora::sim
