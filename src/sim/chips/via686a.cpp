// The hardware monitor of the VIA VT82C686A south bridge (PCI 1106:3057, function 4).
// Its 128 registers are decoded as a direct I/O window, register r at base + r, with
// the base in dword 0x70 (bits 15-7; bit 0 reads 1, an I/O base) and the decode
// switched on by bit 0 of dword 0x74, which is clear at power-on. The same register
// file can also answer on the SMBus, where the command's low seven bits select the
// register; registers the part does not implement read 0 and ignore writes.
#include <array>
#include <cmath>
#include <memory>

#include "sim/board_devices.h"
#include "sim/chips/board_values.h"
#include "sim/chips/divided_fan_pair.h"
#include "sim/chips/other_chips.h"
#include "sim/chips/port_window.h"

namespace kelvora::sim {

namespace {

constexpr uint32_t kViaId = 0x30571106u;
constexpr uint8_t kBaseReg = 0x70;
constexpr uint8_t kEnableReg = 0x74;
// Inputs 0 to 4 (registers 0x22 to 0x26) read 25 x count + 133 times these volts with
// the reference dividers: core 2.0 V, 2.5 V, +3.3V, +5V and +12V.
constexpr std::array<double, 5> kVoltsPerStep = {0.00047564687975646877, 0.00047564687975646877,
                                                 0.0006354642313546423, 0.0009893455098934551,
                                                 0.002397260273972603};
// Temperature inputs 1 to 3 and their registers.
constexpr std::array<uint8_t, 3> kTempRegs = {0x20, 0x21, 0x1F};

// Degrees for a thermistor count, piecewise linear as the part's curve.
double DegreesFromCount(unsigned raw) {
    if (raw < 169)
        return raw * 0.427 - 32.08;
    if (raw <= 202)
        return raw * 0.582 - 58.16;
    return raw * 0.924 - 127.33;
}

uint8_t CountFromDegrees(double degrees) {
    unsigned best = 0;
    double bestError = 1e30;
    for (unsigned raw = 0; raw < 256; ++raw) {
        const double error = std::fabs(DegreesFromCount(raw) - degrees);
        if (error < bestError) {
            bestError = error;
            best = raw;
        }
    }
    return static_cast<uint8_t>(best);
}

class Via686a : public ChipModel, public PortDevice, public PciFunctionModel, public SmbusSlave {
  public:
    Via686a(Machine& m, PciFunction* f) : function_(f), window_(m.ports, *this, 0x80) {
        regs_.fill(0);
        regs_[0x40] = 0x08;
        regs_[0x47] = 0x50;
        regs_[0x29] = regs_[0x2A] = 0xFF;
    }

    void Follow() {
        if (function_ == nullptr)
            return;
        window_.Place((function_->Dword(kEnableReg) & 1u) != 0,
                      static_cast<uint16_t>(function_->Dword(kBaseReg) & 0xFF80));
    }

    void ConfigWritten(PciFunction&, uint8_t reg) override {
        if (reg == kBaseReg || reg == kEnableReg)
            Follow();
    }

    uint8_t In8(uint16_t port) override { return Read(window_.Offset(port)); }
    void Out8(uint16_t port, uint8_t value) override { Write(window_.Offset(port), value); }

    bool ReadByte(uint8_t command, uint8_t& value) override {
        value = Read(command & 0x7F);
        return true;
    }
    bool WriteByte(uint8_t command, uint8_t value) override {
        Write(command & 0x7F, value);
        return true;
    }
    // A word read returns the addressed register, then the next one.
    bool ReadWord(uint8_t command, uint16_t& value) override {
        value = static_cast<uint16_t>(Read(command & 0x7F) << 8 | Read((command + 1) & 0x7F));
        return true;
    }
    bool WriteWord(uint8_t command, uint16_t value) override {
        Write(command & 0x7F, static_cast<uint8_t>(value >> 8));
        return true;
    }

    bool SetInput(const std::string& name, double value) override {
        for (unsigned i = 0; i < kVoltsPerStep.size(); ++i) {
            if (name == "in" + std::to_string(i)) {
                const double steps = (value / kVoltsPerStep[i] - 133.0) / 25.0;
                regs_[0x22 + i] = static_cast<uint8_t>(RoundClamp(steps, 0, 255));
                return true;
            }
        }
        for (unsigned i = 0; i < kTempRegs.size(); ++i) {
            if (name == "temp" + std::to_string(i + 1)) {
                regs_[kTempRegs[i]] = CountFromDegrees(value);
                return true;
            }
        }
        return fans_.SetSpeed(regs_, name, value);
    }

    std::optional<InputSpan> Showable(const std::string& name) const override {
        for (unsigned i = 0; i < kVoltsPerStep.size(); ++i) {
            if (name == "in" + std::to_string(i))
                return CountSpan(133.0 * kVoltsPerStep[i], 25.0 * kVoltsPerStep[i]);
        }
        for (unsigned i = 0; i < kTempRegs.size(); ++i) {
            // The curve's ends, with half a step of each end's slope beyond them.
            if (name == "temp" + std::to_string(i + 1))
                return InputSpan{DegreesFromCount(0) - 0.5 * 0.427,
                                 DegreesFromCount(255) + 0.5 * 0.924};
        }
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

  private:
    // Readings 0x1F-0x26 and 0x29-0x2A, limits 0x2B-0x3E, 0x3F, configuration 0x40,
    // interrupt status and masks 0x41-0x44, fan divisors 0x47, 0x49 and 0x4B.
    static bool Exists(unsigned reg) {
        return (reg >= 0x1F && reg <= 0x26) || (reg >= 0x29 && reg <= 0x44) || reg == 0x47 ||
               reg == 0x49 || reg == 0x4B;
    }

    uint8_t Read(unsigned reg) {
        if (!Exists(reg))
            return 0;
        const uint8_t v = regs_[reg];
        if (reg == 0x41 || reg == 0x42)
            regs_[reg] = 0;
        return v;
    }

    void Write(unsigned reg, uint8_t value) {
        if ((reg >= 0x2B && reg <= 0x3E) || reg == 0x43 || reg == 0x44 || reg == 0x4B) {
            regs_[reg] = value;
        } else if (reg == 0x40) {
            regs_[reg] = value & 0x7F;
        } else if (reg == 0x47) {
            regs_[reg] = static_cast<uint8_t>((value & 0xF0) | (regs_[reg] & 0x0F));
            fans_.Update(regs_);
        }
    }

    PciFunction* function_;
    PortWindow window_;
    std::array<uint8_t, 128> regs_{};
    DividedFanPair fans_{0x29};  // counts in 0x29 and 0x2A
};

constexpr const char* kInputs = "in0 to in4, temp1 to temp3, fan1, fan2";

void Configure(Via686a& via, const BoardNode& entry) {
    // A typical board unless the entry says otherwise: 2.0 V core, 2.5 V, +3.3V, +5V,
    // +12V, 40, 35 and 30 degrees, fans standing still.
    const double volts[] = {2.0, 2.5, 3.3, 5.0, 12.0};
    for (int i = 0; i < 5; ++i)
        via.SetInput("in" + std::to_string(i), volts[i]);
    const double temps[] = {40.0, 35.0, 30.0};
    for (int i = 0; i < 3; ++i)
        via.SetInput("temp" + std::to_string(i + 1), temps[i]);
    if (entry.Has("registers")) {
        ReadRegisterObject(
            entry.At("registers"), 0x7F, 0xFF, "VT82C686A", [&](unsigned r, unsigned v) {
                return via.SetRegister(static_cast<uint16_t>(r), static_cast<uint8_t>(v));
            });
    }
    ApplyInputs(entry, via, "VT82C686A", kInputs);
}

void BuildOnPci(Machine& m, const BoardNode& entry, PciFunction& f) {
    entry.Only({"chip", "id", "base", "enabled", "registers", "inputs"});
    if (f.Dword(0x00) != kViaId || f.Slot().function != 4) {
        entry.Fail("a VT82C686A monitor sits on the PCI function 1106:3057, function 4");
    }
    // Bit 0 of the base register reads 1 (an I/O base) and bits 1-6 read 0.
    f.SetDword(kBaseReg, (f.Dword(kBaseReg) & ~0x7Fu) | 1u);
    f.SetReadOnly(kBaseReg, 0x7F);
    if (entry.Has("base")) {
        const uint16_t base = entry.At("base").U16();
        if (base & 0x7F)
            entry.At("base").Fail("the monitor base is a multiple of 0x80");
        f.SetDword(kBaseReg, (f.Dword(kBaseReg) & 0xFFFF007Fu) | base);
    }
    if (entry.Has("enabled")) {
        const uint32_t d = f.Dword(kEnableReg);
        f.SetDword(kEnableReg, entry.At("enabled").Bool() ? d | 1u : d & ~1u);
    }
    Via686a& via = m.Own(std::make_unique<Via686a>(m, &f), ReadDeviceId(m, entry));
    Configure(via, entry);
    f.SetModel(&via);
    via.Follow();
}

void BuildOnSmbus(Machine& m, const BoardNode& entry, uint8_t address) {
    entry.Only({"address", "chip", "id", "registers", "inputs"});
    Via686a& via = m.Own(std::make_unique<Via686a>(m, nullptr), ReadDeviceId(m, entry));
    Configure(via, entry);
    m.smbus.Attach(address, &via);
}

}  // namespace

void BuildVia686a(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    if (at.place == ChipPlace::PciMonitor) {
        BuildOnPci(m, entry, *at.function);
    } else {
        BuildOnSmbus(m, entry, static_cast<uint8_t>(at.where));
    }
}

}  // namespace kelvora::sim
