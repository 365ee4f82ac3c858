#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sim/port_space.h"
#include "sim/sparse_index.h"

namespace kelvora::sim {

// Bus, device and function of a PCI function.
struct PciSlot {
    uint8_t bus = 0;
    uint8_t device = 0;
    uint8_t function = 0;
    bool operator==(const PciSlot&) const = default;
};

// "While bit `bit` of dword register `reg` of function `slot` is 1".
struct PciBitCondition {
    PciSlot slot;
    uint8_t reg = 0;
    uint8_t bit = 0;
};

// Bits of a register that read as 0 while a condition holds: how a chipset's lock
// bit keeps a base-address register from being read.
struct PciMaskRule {
    uint8_t reg = 0;
    uint32_t bits = 0;
    PciBitCondition whileSet;
};

class PciFunction;

// A model behind a PCI function that reacts to configuration writes (a monitor
// window switched on by an enable bit, for instance).
class PciFunctionModel {
  public:
    virtual ~PciFunctionModel() = default;
    virtual void ConfigWritten(PciFunction& function, uint8_t reg) = 0;
};

// One function's 256 bytes of configuration space.
class PciFunction {
  public:
    explicit PciFunction(PciSlot slot) : slot_(slot) {}

    PciSlot Slot() const { return slot_; }
    uint32_t Dword(uint8_t reg) const { return config_[reg >> 2]; }
    // Sets a dword directly, as the board file or a model does.
    void SetDword(uint8_t reg, uint32_t value) { config_[reg >> 2] = value; }
    // Bits that configuration writes leave unchanged (IDs and revision always are).
    void SetReadOnly(uint8_t reg, uint32_t bits) { readOnly_[reg >> 2] |= bits; }
    void SetHiddenBy(PciBitCondition condition) { hiddenBy_ = condition; }
    const std::optional<PciBitCondition>& HiddenBy() const { return hiddenBy_; }
    void AddMask(PciMaskRule rule) { masks_.push_back(rule); }
    const std::vector<PciMaskRule>& Masks() const { return masks_; }
    void SetModel(PciFunctionModel* model) { model_ = model; }

    // A configuration write through the data port: read-only bits are kept.
    void ConfigWrite(uint8_t reg, uint32_t value);

  private:
    PciSlot slot_;
    uint32_t config_[64] = {};
    uint32_t readOnly_[64] = {0xFFFFFFFFu, 0, 0x000000FFu};
    std::optional<PciBitCondition> hiddenBy_;
    std::vector<PciMaskRule> masks_;
    PciFunctionModel* model_ = nullptr;
};

// Configuration mechanism #1 at ports 0xCF8 (address, dword accesses only) and
// 0xCFC..0xCFF (data). 256 buses x 32 devices x 8 functions; an absent or hidden
// function reads all ones and ignores writes.
class PciBus : public PortDevice {
  public:
    PciFunction& Add(PciSlot slot);
    PciFunction* Find(PciSlot slot);
    const std::vector<std::unique_ptr<PciFunction>>& Functions() const { return functions_; }

    // Configuration access as a chipset sees it (no address port involved).
    uint32_t Read(PciSlot slot, uint8_t reg);
    void Write(PciSlot slot, uint8_t reg, uint32_t value);

    uint8_t In8(uint16_t port) override;
    void Out8(uint16_t port, uint8_t value) override;
    uint32_t In32(uint16_t port) override;
    void Out32(uint16_t port, uint32_t value) override;

    uint32_t AddressRegister() const { return address_; }

  private:
    PciFunction* Visible(PciSlot slot);
    bool ConditionHolds(const PciBitCondition& c);
    bool Decode(PciSlot& slot, uint8_t& reg) const;

    std::vector<std::unique_ptr<PciFunction>> functions_;
    SparseIndex<PciFunction> index_;  // by bus, device and function; null where absent
    uint32_t address_ = 0;
};

}  // namespace kelvora::sim
