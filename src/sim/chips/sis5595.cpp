// The hardware monitor of the SiS5595 south bridge (PCI 1039:0008, function 0). It
// is an LM78-style register file behind an index/data pair at base + 5 / base + 6;
// the bridge decodes the pair while bit 7 of configuration byte 0x7B is set, at the
// base in the low word of dword 0x68. Revisions from 0xB0 (the SiS5595B) wire the
// temperature sensor to input 4 (register 0x24) instead of register 0x27.
#include <array>
#include <memory>

#include "sim/board_devices.h"
#include "sim/chips/board_values.h"
#include "sim/chips/divided_fan_pair.h"
#include "sim/chips/other_chips.h"
#include "sim/chips/port_window.h"

namespace kelvora::sim {

namespace {

constexpr uint32_t kSisId = 0x00081039u;
constexpr uint8_t kBaseReg = 0x68;
constexpr uint8_t kEnableReg = 0x78;  // bit 31 = bit 7 of byte 0x7B
constexpr uint32_t kEnableBit = 1u << 31;
// Volts per count of inputs 0 to 4 with the reference board's dividers: input 0
// carries +12V, 1 +5V, 2 +3.3V, 3 the core voltage, 4 is a plain 0-4 V input.
constexpr std::array<double, 5> kVoltsPerCount = {0.064, 0.02688, 0.016, 0.016, 0.016};

class Sis5595 : public ChipModel, public PortDevice, public PciFunctionModel {
  public:
    Sis5595(Machine& m, PciFunction& f, bool variantB)
        : function_(f), variantB_(variantB), window_(m.ports, *this, 8) {
        regs_.fill(0);
        regs_[0x40] = 0x08;  // power-on configuration: interrupt clear set
        regs_[0x47] = 0x50;  // fan divisors 2 and 2, VID inputs low
        regs_[0x28] = regs_[0x29] = regs_[0x2A] = 0xFF;  // no fan turning
    }

    void Follow() {
        window_.Place((function_.Dword(kEnableReg) & kEnableBit) != 0,
                      static_cast<uint16_t>(function_.Dword(kBaseReg) & 0xFFF0));
    }

    // PciFunctionModel: the decode follows the base and enable registers live.
    void ConfigWritten(PciFunction&, uint8_t reg) override {
        if (reg == kBaseReg || reg == kEnableReg)
            Follow();
    }

    uint8_t In8(uint16_t port) override {
        const uint16_t off = window_.Offset(port);
        if (off == 5)
            return index_;
        if (off != 6)
            return 0xFF;
        return ReadData();
    }

    void Out8(uint16_t port, uint8_t value) override {
        const uint16_t off = window_.Offset(port);
        if (off == 5)
            index_ = value & 0x7F;
        if (off == 6)
            WriteData(value);
    }

    bool SetInput(const std::string& name, double value) override {
        for (int i = 0; i < 5; ++i) {
            if (name == "in" + std::to_string(i) && !(variantB_ && i == 4)) {
                regs_[0x20 + i] =
                    static_cast<uint8_t>(RoundClamp(value / kVoltsPerCount[i], 0, 255));
                return true;
            }
        }
        if (name == "temp") {
            // The bridge's sensor gives degrees = (8792 + 140 x count) / 168.7.
            const int t = RoundClamp((value * 168.7 - 8792.0) / 140.0, -128, 127);
            regs_[variantB_ ? 0x24 : 0x27] = static_cast<uint8_t>(t);
            return true;
        }
        return fans_.SetSpeed(regs_, name, value);
    }

    std::optional<InputSpan> Showable(const std::string& name) const override {
        for (int i = 0; i < 5; ++i) {
            if (name == "in" + std::to_string(i) && !(variantB_ && i == 4))
                return CountSpan(0, kVoltsPerCount[i]);
        }
        if (name == "temp")
            return CountSpan(8792.0 / 168.7, 140.0 / 168.7, -128, 127);
        if (DividedFanPair::IsFan(name))
            return InputSpan{0, DividedFanPair::FastestRpm()};
        return std::nullopt;
    }

    bool SetRegister(uint16_t reg, uint8_t value) override {
        if (!Exists(reg))
            return false;
        regs_[reg] = value;
        fans_.CountGivenRaw(reg);
        return true;
    }

    static bool Exists(unsigned reg) { return (reg >= 0x20 && reg <= 0x44) || reg == 0x47; }

  private:
    uint8_t ReadData() {
        uint8_t reg = index_;
        if (reg >= 0x60) {
            // 0x60-0x7F mirror the value RAM 0x20-0x3F.
            reg = static_cast<uint8_t>(reg - 0x40);
            Advance();
        }
        if (!Exists(reg))
            return 0xFF;
        const uint8_t v = regs_[reg];
        if (reg == 0x41 || reg == 0x42)
            regs_[reg] = 0;  // interrupt status clears on read
        return v;
    }

    void WriteData(uint8_t value) {
        uint8_t reg = index_;
        if (reg >= 0x60) {
            reg = static_cast<uint8_t>(reg - 0x40);
            Advance();
        }
        if (reg >= 0x2B && reg <= 0x3F) {
            regs_[reg] = value;  // limits
        } else if (reg == 0x40) {
            regs_[reg] = value & 0x7F;  // the initialisation bit clears itself
        } else if (reg == 0x43 || reg == 0x44) {
            regs_[reg] = value;
        } else if (reg == 0x47) {
            regs_[reg] =
                static_cast<uint8_t>((value & 0xF0) | (regs_[reg] & 0x0F));  // VID read-only
            fans_.Update(regs_);
        }
    }

    // The mirror index advances after each data access, from 0x7F back to 0x60.
    void Advance() { index_ = index_ == 0x7F ? 0x60 : static_cast<uint8_t>(index_ + 1); }

    PciFunction& function_;
    bool variantB_;
    PortWindow window_;
    std::array<uint8_t, 128> regs_{};
    uint8_t index_ = 0;
    DividedFanPair fans_{0x28};  // counts in 0x28 and 0x29
};

void Build(Machine& m, const BoardNode& entry, const ChipPlacement& at, bool variantB) {
    const char* name = variantB ? "SiS5595B" : "SiS5595";
    entry.Only({"chip", "id", "base", "enabled", "registers", "inputs"});
    PciFunction& f = *at.function;
    if (f.Dword(0x00) != kSisId || f.Slot().function != 0) {
        entry.Fail(std::string("a ") + name +
                   " monitor sits on the PCI function 1039:0008, function 0");
    }
    // The revision tells the two apart, for detection as on the real bridge.
    const bool revisionB = (f.Dword(0x08) & 0xFF) >= 0xB0;
    if (revisionB != variantB) {
        entry.At("chip").Fail(variantB ? "a SiS5595B has a PCI \"revision\" of 0xB0 or more"
                                       : "a SiS5595 has a PCI \"revision\" below 0xB0");
    }
    if (entry.Has("base")) {
        const uint16_t base = entry.At("base").U16();
        if (base & 0x0F)
            entry.At("base").Fail("the monitor base is a multiple of 16");
        f.SetDword(kBaseReg, (f.Dword(kBaseReg) & 0xFFFF0000u) | base);
    }
    if (entry.Has("enabled")) {
        const uint32_t d = f.Dword(kEnableReg);
        f.SetDword(kEnableReg, entry.At("enabled").Bool() ? d | kEnableBit : d & ~kEnableBit);
    }
    auto chip = std::make_unique<Sis5595>(m, f, variantB);
    Sis5595& sis = m.Own(std::move(chip), ReadDeviceId(m, entry));
    const char* inputs = variantB ? "in0 to in3, temp, fan1, fan2" : "in0 to in4, temp, fan1, fan2";
    // What the chip measures on a typical board unless the entry says otherwise:
    // +12V, +5V, +3.3V, a 2.0 V core, 40 degrees, fans standing still.
    const double defaults[] = {12.0, 5.0, 3.3, 2.0};
    for (int i = 0; i < 4; ++i)
        sis.SetInput("in" + std::to_string(i), defaults[i]);
    sis.SetInput("temp", 40.0);
    if (entry.Has("registers")) {
        ReadRegisterObject(entry.At("registers"), 0x7F, 0xFF, name, [&](unsigned r, unsigned v) {
            return sis.SetRegister(static_cast<uint16_t>(r), static_cast<uint8_t>(v));
        });
    }
    ApplyInputs(entry, sis, name, inputs);
    f.SetModel(&sis);
    sis.Follow();
}

}  // namespace

void BuildSis5595(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    Build(m, entry, at, false);
}

void BuildSis5595B(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    Build(m, entry, at, true);
}

}  // namespace kelvora::sim
