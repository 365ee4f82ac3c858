// The SMSC LPC47 Super-I/O parts whose runtime register block counts fans. The
// configuration registers answer only in the configuration state, which the key
// byte 0x55 written to the index port enters and 0xAA leaves; outside it the port
// pair reads all ones. Logical device 0x0A gives the runtime block (128 ports),
// which holds the fan divisors at 0x58, the tachometer counts at 0x59/0x5A and the
// preloads at 0x5B/0x5C.
#include <array>
#include <cstring>
#include <memory>

#include "sim/board_devices.h"
#include "sim/chips/board_values.h"
#include "sim/chips/other_chips.h"
#include "sim/chips/port_window.h"
#include "sim/chips/superio_config.h"

namespace kelvora::sim {

namespace {

// Models a Super-I/O chip that answers on an index/data port pair and on a movable 128-port
// window, and builds one from a board entry. In8 and Out8 tell the pair from the window by port
// number. Configuration writes land in config_, and those touching activation or base also move
// the window. Fan speeds given as inputs are kept in rpm_ and turned into counts in regs_, again
// whenever a port write changes the divisors. The builder stores base and activation directly in
// config_, so the window follows them only through its closing call to Follow.
constexpr uint8_t kEnterKey = 0x55, kExitKey = 0xAA;
constexpr uint8_t kRuntimeDevice = 0x0A;
constexpr double kFanClock = 983000.0;
constexpr uint8_t kDivisors = 0x58, kCount1 = 0x59;

struct Variant {
    const char* name;
    uint8_t deviceId;
    // Bounds the fan names the chip accepts; rpm_ has room for two, so no entry may exceed 2.
    unsigned fans;
};
constexpr std::array<Variant, 5> kVariants = {{{"LPC47B27x", 0x51, 2},
                                               {"LPC47B37x", 0x52, 2},
                                               {"LPC47M10x", 0x59, 2},
                                               {"LPC47M14x", 0x5F, 2},
                                               {"LPC47S42x", 0x57, 1}}};

class SmscLpc47 : public ChipModel, public PortDevice {
  public:
    SmscLpc47(Machine& m, uint16_t port, const Variant& v)
        : port_(port), variant_(v), runtime_(m.ports, *this, 0x80) {
        m.ports.Claim(port, static_cast<uint16_t>(port + 1), this);
        config_.SetGlobal(0x20, v.deviceId);
        config_.SetGlobal(0x21, 0x01);                        // revision
        config_.SetGlobal(0x26, static_cast<uint8_t>(port));  // configuration port address
        config_.SetGlobal(0x27, static_cast<uint8_t>(port >> 8));
        regs_.fill(0);
        regs_[kDivisors] = 0x50;  // fan clock divisors 2 and 2
        regs_[kCount1] = regs_[kCount1 + 1] = 0xFF;
    }

    SuperIoConfig& Config() { return config_; }
    // Needed after each change to the runtime device's activation or base. The mask drops the low
    // seven bits, so a stored base of 0x0812 places the window at 0x0800.
    void Follow() {
        runtime_.Place(config_.Active(kRuntimeDevice), config_.Base(kRuntimeDevice) & 0xFF80);
    }

    uint8_t In8(uint16_t port) override {
        if (port == port_)
            return configMode_ ? index_ : 0xFF;
        if (port == port_ + 1)
            return configMode_ ? config_.Read(index_) : 0xFF;
        // Any other port came through the window; the mask keeps the index inside the 128
        // registers.
        return regs_[runtime_.Offset(port) & 0x7F];
    }

    void Out8(uint16_t port, uint8_t value) override {
        if (port == port_) {
            WriteIndex(value);
        } else if (port == port_ + 1) {
            if (configMode_)
                WriteConfig(value);
        } else {
            WriteRuntime(static_cast<uint8_t>(runtime_.Offset(port) & 0x7F), value);
        }
    }

    bool SetInput(const std::string& name, double value) override {
        for (unsigned i = 0; i < variant_.fans; ++i) {
            if (name == "fan" + std::to_string(i + 1)) {
                rpm_[i] = value;
                UpdateFans();
                return true;
            }
        }
        return false;
    }

    std::optional<InputSpan> Showable(const std::string& name) const override {
        for (unsigned i = 0; i < variant_.fans; ++i) {
            if (name == "fan" + std::to_string(i + 1))
                return FanSpan(kFanClock);
        }
        return std::nullopt;
    }

    // reg 0x00-0x7F: runtime block register; 0x100 + r: global configuration register r.
    bool SetRegister(uint16_t reg, uint8_t value) override {
        // 0x107 would change the selected logical device, so it falls through to the range check
        // below and is refused. The cast drops the 0x100: 0x124 reaches global register 0x24.
        if (reg >= 0x100 && reg < 0x130 && reg != 0x107) {
            config_.SetGlobal(static_cast<uint8_t>(reg), value);
            return true;
        }
        if (reg >= 0x80)
            return false;
        regs_[reg] = value;
        // A raw count replaces the speed: the negative mark stops UpdateFans from overwriting it
        // until SetInput gives a new speed.
        if (reg == kCount1 || reg == kCount1 + 1)
            rpm_[reg - kCount1] = -1;
        return true;
    }

  private:
    // The entering key is consumed, not stored as an index. Inside the configuration state 0x55 is
    // an ordinary index, while 0xAA can never be selected. Leaving keeps index_ as it was.
    void WriteIndex(uint8_t value) {
        if (!configMode_) {
            configMode_ = value == kEnterKey;
            return;
        }
        if (value == kExitKey) {
            configMode_ = false;
            return;
        }
        index_ = value;
    }

    void WriteConfig(uint8_t value) {
        if (index_ == 0x20 || index_ == 0x21)
            return;  // identification is read-only
        config_.Write(index_, value);
        // Each base byte takes effect at once. Moving from 0x0800 to 0x0A80 high byte first puts
        // the window at 0x0A00 in between.
        if (index_ == 0x30 || index_ == 0x60 || index_ == 0x61)
            Follow();
    }

    void WriteRuntime(uint8_t off, uint8_t value) {
        if (off == kCount1 || off == kCount1 + 1)
            return;  // the tachometer counts
        regs_[off] = value;
        if (off == kDivisors)
            UpdateFans();
    }

    void UpdateFans() {
        for (unsigned i = 0; i < 2; ++i) {
            if (rpm_[i] < 0)
                continue;
            // Fan 1 uses bits 4-5 and fan 2 bits 6-7. With 0x50 both fields give 1, hence divisor
            // 2; the range is 1 to 8.
            const unsigned exp = (regs_[kDivisors] >> (4 + 2 * i)) & 3;
            regs_[kCount1 + i] = i < variant_.fans ? FanCount(rpm_[i], kFanClock, 1u << exp) : 0xFF;
        }
    }

    uint16_t port_;
    // Refers to an entry of kVariants, which has static storage and so outlives the chip.
    const Variant& variant_;
    bool configMode_ = false;
    uint8_t index_ = 0;
    SuperIoConfig config_;
    PortWindow runtime_;
    std::array<uint8_t, 128> regs_{};
    // Negative means no speed is known and the count register stands as it is.
    double rpm_[2] = {-1, -1};
};

}  // namespace

void BuildSmscLpc47(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    entry.Only({"port", "chip", "id", "config", "runtime", "inputs"});
    const std::string name = entry.At("chip").String();
    const Variant* v = nullptr;
    for (const Variant& candidate : kVariants) {
        if (name == candidate.name)
            v = &candidate;
    }
    if (v == nullptr)
        entry.At("chip").Fail("not an SMSC LPC47 part");
    SmscLpc47& chip = m.Own(std::make_unique<SmscLpc47>(m, at.where, *v), ReadDeviceId(m, entry));
    uint16_t base = 0x0800;
    bool active = true;
    if (entry.Has("runtime")) {
        const BoardNode rt = entry.At("runtime");
        rt.Only({"base", "active", "registers"});
        active = rt.BoolOr("active", true);
        if (rt.Has("base")) {
            base = rt.At("base").U16();
            // Refused here because Follow would otherwise silently round the base down.
            if (base & 0x7F)
                rt.At("base").Fail("the runtime block base is a multiple of 0x80");
        }
        if (rt.Has("registers")) {
            ReadRegisterObject(rt.At("registers"), 0x7F, 0xFF, name, [&](unsigned r, unsigned val) {
                return chip.SetRegister(static_cast<uint16_t>(r), static_cast<uint8_t>(val));
            });
        }
    }
    // A base of 0 leaves the block inactive even when the entry asks for it to be active.
    chip.Config().Configure(kRuntimeDevice, base, active && base != 0);
    if (entry.Has("config")) {
        ReadRegisterObject(entry.At("config"), 0x2F, 0xFF, name, [&](unsigned r, unsigned val) {
            return chip.SetRegister(static_cast<uint16_t>(0x100 | r), static_cast<uint8_t>(val));
        });
    }
    // Comes after the registers so that speeds are counted with the divisors given there.
    ApplyInputs(entry, chip, name, v->fans == 1 ? "fan1" : "fan1, fan2");
    chip.Follow();
}

}  // namespace kelvora::sim
