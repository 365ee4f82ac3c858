/*
 * Emulates an SMBus host controller whose offsets and status bits come from a register set, so one
 * state machine serves several families. The address, command and data registers are filled first;
 * a write to the start register, or to control with its start bit, then runs the transfer at once
 * and keeps the outcome in pending_. Time advances only through status reads, which count the busy
 * phase down and finally latch that outcome.
 */
#include "sim/smbus_host_model.h"

namespace kelvora::sim {

SmbusHostModel::SmbusHostModel(const SmbusHostRegisterSet& set, SmbusBus& bus, SmbusHostFault fault)
    : set_(set), bus_(bus), fault_(fault) {
    if (fault_ == SmbusHostFault::StuckError)
        stuck_ = set_.noAck;
}

void SmbusHostModel::Attach(PortSpace& ports, uint16_t base) {
    first_ = static_cast<uint16_t>(base + set_.window);
    ports.Claim(first_, static_cast<uint16_t>(first_ + regs_.size() - 1), this);
}

uint8_t SmbusHostModel::ReadStatus() {
    const uint8_t semaphore = inUse_ ? set_.inUse : 0;
    // Composed before the state moves on: after a normal start two reads show busy, and the third
    // shows idle with the outcome bits.
    const uint8_t shown = (Busy() ? set_.busy : set_.idle) | latched_ | stuck_ | semaphore;
    inUse_ = set_.inUse != 0;
    if (busyLeft_ > 0 && --busyLeft_ == 0)
        latched_ |= pending_;
    return shown;
}

uint8_t SmbusHostModel::In8(uint16_t port) {
    const unsigned reg = static_cast<unsigned>(port - first_);
    if (reg == set_.status)
        return ReadStatus();
    return regs_[reg];
}

void SmbusHostModel::Out8(uint16_t port, uint8_t value) {
    const unsigned reg = static_cast<unsigned>(port - first_);
    if (reg == set_.status) {
        // Only latched_ is cleared; an injected stuck error lives in stuck_ and survives.
        latched_ &= static_cast<uint8_t>(~(value & set_.clearable));
        if ((value & set_.inUse) != 0)
            inUse_ = false;
    } else if (reg == set_.statusHigh) {
        regs_[reg] &= static_cast<uint8_t>(~value);
    } else if (reg == set_.start) {
        // The value written does not matter here; the protocol is the one stored earlier in
        // control.
        Start(regs_[set_.control] & set_.protocolMask);
    } else if (reg == set_.control) {
        // The start bit is a command, not a setting: it reads back as 0.
        regs_[reg] = static_cast<uint8_t>(value & ~set_.startBit);
        if ((value & set_.startBit) != 0)
            Start(value & set_.protocolMask);
    } else {
        regs_[reg] = value;
    }
}

void SmbusHostModel::Start(uint8_t protocol) {
    if (Busy())
        return;  // a start while busy is ignored, as the hardware does
    ++transactions_;
    pending_ = Run(protocol);
    switch (fault_) {
        case SmbusHostFault::NeverIdle:
            // busyLeft_ stays 0, so ReadStatus never latches the outcome, and later starts are
            // ignored.
            stuckBusy_ = true;
            break;
        case SmbusHostFault::NeverBusy:
            latched_ |= pending_;
            break;
        default:
            busyLeft_ = kBusyReads;
            break;
    }
}

// Runs the transaction on the bus; returns the status bits it ends with.
uint8_t SmbusHostModel::Run(uint8_t protocol) {
    // Bit 0 is the direction and the upper seven bits the address: 0x5B reads from slave 0x2D.
    const uint8_t addressByte = regs_[set_.address];
    const bool read = (addressByte & 1) != 0;
    const uint8_t command = regs_[set_.command];
    uint8_t& d0 = regs_[set_.data0];
    uint8_t& d1 = regs_[set_.data1];
    // An unsupported protocol ends here without reaching a slave.
    if (protocol != set_.byteData && protocol != set_.wordData)
        return set_.failed;
    SmbusSlave* slave = bus_.At(static_cast<uint8_t>(addressByte >> 1));
    if (slave == nullptr)
        return set_.noAck;
    bool acked = false;
    if (protocol == set_.byteData) {
        uint8_t byte = 0;
        acked = read ? slave->ReadByte(command, byte) : slave->WriteByte(command, d0);
        // The data registers keep their old contents when a read is not acknowledged.
        if (acked && read)
            d0 = byte;
    } else if (read) {
        uint16_t word = 0;
        acked = slave->ReadWord(command, word);
        if (acked) {
            // Data register 0 holds the first byte on the bus, the word's high byte.
            d0 = static_cast<uint8_t>(word >> 8);
            d1 = static_cast<uint8_t>(word);
        }
    } else {
        acked = slave->WriteWord(command, static_cast<uint16_t>(d0 << 8 | d1));
    }
    return acked ? set_.done : set_.noAck;
}

}  // namespace kelvora::sim
