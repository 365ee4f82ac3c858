/*
 * Answers PCI configuration accesses, either direct ones or those made through the address and
 * data ports. A data port access decodes the latched address into a slot and register, then goes
 * through Read or Write, which both look the function up with Visible so that absent and hidden
 * functions behave alike. Hide and mask conditions are evaluated on current register contents at
 * each access, so a write to one function can hide or mask another at once. The address has to be
 * written to 0xCF8 before the data ports reach a function.
 */
#include "sim/pci_bus.h"

namespace kelvora::sim {

namespace {

// Same layout as bits 23..8 of the address register: bus 0, device 31, function 3 gives (31 << 3)
// | 3 = 0xFB.
uint16_t IndexOf(PciSlot slot) {
    return static_cast<uint16_t>((slot.bus << 8) | ((slot.device & 0x1F) << 3) |
                                 (slot.function & 7));
}

}  // namespace

void PciFunction::ConfigWrite(uint8_t reg, uint32_t value) {
    const unsigned i = reg >> 2;
    // With read-only bits 0xFF, writing 0x12345678 over 0x000000AB stores 0x123456AB.
    config_[i] = (config_[i] & readOnly_[i]) | (value & ~readOnly_[i]);
    // The model is told after the store, so it can read the new value back from the function.
    if (model_ != nullptr)
        model_->ConfigWritten(*this, static_cast<uint8_t>(reg & 0xFC));
}

PciFunction& PciBus::Add(PciSlot slot) {
    functions_.push_back(std::make_unique<PciFunction>(slot));
    index_.Set(IndexOf(slot), functions_.back().get());
    return *functions_.back();
}

PciFunction* PciBus::Find(PciSlot slot) {
    return index_.Get(IndexOf(slot));
}

bool PciBus::ConditionHolds(const PciBitCondition& c) {
    // Find, not Visible: a lock bit still counts while its own function is hidden, and hide
    // conditions cannot recurse.
    PciFunction* f = Find(c.slot);
    return f != nullptr && ((f->Dword(c.reg) >> c.bit) & 1u) != 0;
}

PciFunction* PciBus::Visible(PciSlot slot) {
    PciFunction* f = Find(slot);
    if (f == nullptr)
        return nullptr;
    if (f->HiddenBy() && ConditionHolds(*f->HiddenBy()))
        return nullptr;
    return f;
}

uint32_t PciBus::Read(PciSlot slot, uint8_t reg) {
    PciFunction* f = Visible(slot);
    if (f == nullptr)
        return 0xFFFFFFFFu;
    uint32_t value = f->Dword(reg);
    for (const PciMaskRule& m : f->Masks()) {
        if (m.reg == (reg & 0xFC) && ConditionHolds(m.whileSet))
            value &= ~m.bits;
    }
    return value;
}

void PciBus::Write(PciSlot slot, uint8_t reg, uint32_t value) {
    if (PciFunction* f = Visible(slot))
        f->ConfigWrite(reg, value);
}

bool PciBus::Decode(PciSlot& slot, uint8_t& reg) const {
    if ((address_ & 0x80000000u) == 0)
        return false;
    slot.bus = static_cast<uint8_t>(address_ >> 16);
    slot.device = static_cast<uint8_t>((address_ >> 11) & 0x1F);
    slot.function = static_cast<uint8_t>((address_ >> 8) & 7);
    reg = static_cast<uint8_t>(address_ & 0xFC);
    return true;
}

// The address register latches only on dword accesses; byte accesses to 0xCF8..0xCFB
// reach other chipset registers, which this model does not have.
uint32_t PciBus::In32(uint16_t port) {
    if (port == 0xCF8)
        return address_;
    PciSlot slot;
    uint8_t reg = 0;
    if (port != 0xCFC || !Decode(slot, reg))
        return 0xFFFFFFFFu;
    return Read(slot, reg);
}

void PciBus::Out32(uint16_t port, uint32_t value) {
    if (port == 0xCF8) {
        // Reserved bits 30..24 and the two low bits read back as 0.
        address_ = value & 0x80FFFFFCu;
        return;
    }
    PciSlot slot;
    uint8_t reg = 0;
    if (port == 0xCFC && Decode(slot, reg))
        Write(slot, reg, value);
}

uint8_t PciBus::In8(uint16_t port) {
    PciSlot slot;
    uint8_t reg = 0;
    if (port < 0xCFC || !Decode(slot, reg))
        return 0xFF;
    // Port 0xCFE, for example, gives a shift of 16 and so selects bits 23..16.
    const unsigned shift = 8u * (port - 0xCFCu);
    return static_cast<uint8_t>(Read(slot, reg) >> shift);
}

void PciBus::Out8(uint16_t port, uint8_t value) {
    PciSlot slot;
    uint8_t reg = 0;
    if (port < 0xCFC || !Decode(slot, reg))
        return;
    const unsigned shift = 8u * (port - 0xCFCu);
    const uint32_t old = Read(slot, reg);
    Write(slot, reg, (old & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift));
}

}  // namespace kelvora::sim
