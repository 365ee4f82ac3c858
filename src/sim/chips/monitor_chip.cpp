/*
 * Models a monitor chip as a register file laid out by its ChipDesign. Voltages and temperatures
 * are converted to raw counts and stored at once, while fan inputs are kept as speeds in fanRpm_
 * and turned into counts by UpdateFans. That runs after each host write and input change, because
 * a count depends on the divisor held in the registers. Bus and ISA accesses both end in Read and
 * Write, which pass the register number through Decode. The constructor loads no registers;
 * PowerOn does.
 */
#include "sim/chips/monitor_chip.h"

#include <algorithm>
#include <cmath>

#include "sim/chips/board_values.h"

namespace kelvora::sim {

uint8_t VoltToRaw(const InputDef& input, double volts) {
    // Inverts (raw + add) x scale + offset, then rounds and clamps to a byte: 3.3 V at scale 0.016
    // is 206.25 counts, stored as 206.
    const double counts = (volts - input.offset) / input.scale - input.add;
    return static_cast<uint8_t>(std::clamp(std::lround(counts), 0l, 255l));
}

namespace {
// Half degrees in nine bits: -128 to 127.5.
constexpr InputSpan kHalfDegrees{-128.25, 127.75};
}  // namespace

uint8_t SignedDegrees(double degrees) {
    return static_cast<uint8_t>(std::clamp(std::lround(degrees), -128l, 127l) & 0xFF);
}

void HalfDegrees(double degrees, uint8_t& high, uint8_t& low) {
    const long halves = std::clamp(std::lround(degrees * 2.0), -256l, 255l);
    // For -0.5 degrees halves is -1: high becomes 0xFF (-1) and low 0x80 (+0.5), which add up to
    // -0.5 again.
    high = static_cast<uint8_t>((halves >> 1) & 0xFF);  // floor, also below zero
    low = static_cast<uint8_t>((halves & 1) != 0 ? 0x80 : 0x00);
}

MonitorChip::MonitorChip(const ChipDesign& design) : design_(design) {}

void MonitorChip::PowerOn() {
    // The part's own rows come last so that they replace shared placeholders, such as the zero
    // company ID in the LM81 table.
    regs_.Load(design_.common);
    regs_.Load(design_.family);
    regs_.Load(design_.own);
    for (const InputDef& s : design_.inputs) {
        // An input without a nominal value must be skipped: temp3 of the LM87 shares register 0x20
        // with in0 and would overwrite its voltage.
        if (s.nominal != InputDef::kNoInput)
            Store(s, s.nominal);
    }
    // Comes after the tables and inputs, since the counts need both the divisor registers and the
    // stored speeds.
    UpdateFans();
}

// Applies the mask before the mirror test: with mask 0x7F, register 0xE5 becomes 0x65 and then
// 0x25.
uint8_t MonitorChip::Decode(uint8_t reg) const {
    const auto r = static_cast<uint8_t>(reg & design_.regMask);
    if (design_.mirror && r >= 0x60 && r <= 0x7F)
        return static_cast<uint8_t>(r - 0x40);
    return r;
}

uint8_t MonitorChip::Read(uint8_t reg) {
    return regs_.Get(Decode(reg));
}

void MonitorChip::Write(uint8_t reg, uint8_t value) {
    regs_.HostWrite(Decode(reg), value);
    UpdateFans();  // a divisor change changes the counts the part measures
}

bool MonitorChip::ReadByte(uint8_t command, uint8_t& value) {
    value = Read(command);
    return true;
}

bool MonitorChip::WriteByte(uint8_t command, uint8_t value) {
    Write(command, value);
    return true;
}

bool MonitorChip::ReadWord(uint8_t command, uint16_t& value) {
    const uint8_t b = Read(command);
    value = static_cast<uint16_t>(b << 8 | b);
    return true;
}

bool MonitorChip::WriteWord(uint8_t command, uint16_t value) {
    // Only the high byte, the first on the bus, reaches the register; the low byte is dropped.
    Write(command, static_cast<uint8_t>(value >> 8));
    return true;
}

const InputDef* MonitorChip::FindInput(const std::string& name) const {
    for (const InputDef& s : design_.inputs) {
        if (name == s.name)
            return &s;
    }
    return nullptr;
}

std::string MonitorChip::InputNames() const {
    std::string names;
    for (const InputDef& s : design_.inputs) {
        if (!names.empty())
            names += ", ";
        names += s.name;
    }
    return names;
}

bool MonitorChip::SetInput(const std::string& name, double value) {
    const InputDef* s = FindInput(name);
    if (s == nullptr)
        return false;
    Store(*s, value);
    UpdateFans();
    return true;
}

std::optional<InputSpan> MonitorChip::Showable(const std::string& name) const {
    const InputDef* s = FindInput(name);
    if (s == nullptr)
        return std::nullopt;
    // The value a count stands for: (count + add) x scale + offset.
    const InputSpan volts = CountSpan(s->add * s->scale + s->offset, s->scale);
    switch (s->conv) {
        case Conv::Volt:
            return volts;
        case Conv::SignedTemp:
            return kByteDegrees;
        case Conv::OffsetTemp:
            // Solves value + offset for counts 0 and 255, widened by the half count that still
            // rounds to them.
            return InputSpan{-0.5 - s->offset, 255.5 - s->offset};
        case Conv::HalfTemp:
            return kHalfDegrees;
        case Conv::Fan:
            return FanSpan(design_.fanClock);
        case Conv::Special:
            // The banked and sub-client inputs: a voltage byte or a 9-bit temperature.
            return s->scale != 0 ? volts : kHalfDegrees;
    }
    return std::nullopt;
}

bool MonitorChip::SetRegister(uint16_t reg, uint8_t value) {
    if (reg > 0xFF || !HasRegister(reg))
        return false;
    SetRaw(static_cast<uint8_t>(reg), value);
    return true;
}

void MonitorChip::SetRaw(uint8_t r, uint32_t value) {
    const uint8_t reg = Decode(r);  // a mirror register sets the register it mirrors
    regs_.Set(reg, static_cast<uint8_t>(value));
    // A count given as a register replaces the fan input that fed it.
    for (const InputDef& s : design_.inputs) {
        if (s.conv == Conv::Fan && s.reg == reg)
            fanRpm_[s.fan] = InputDef::kNoInput;
    }
}

bool MonitorChip::SetBankRegister(unsigned, unsigned, uint8_t) {
    return false;
}

void MonitorChip::SetSmbusAddress(uint8_t address) {
    // On other parts 0x48 is left alone, as it does not hold the address there.
    if (design_.addressIn48)
        regs_.Set(0x48, address);
}

void MonitorChip::Store(const InputDef& s, double value) {
    switch (s.conv) {
        case Conv::Volt:
            regs_.Set(s.reg, VoltToRaw(s, value));
            break;
        case Conv::SignedTemp:
            regs_.Set(s.reg, SignedDegrees(value));
            break;
        case Conv::OffsetTemp:
            regs_.Set(s.reg,
                      static_cast<uint8_t>(std::clamp(std::lround(value + s.offset), 0l, 255l)));
            break;
        case Conv::HalfTemp:
            StoreHalfTemp(s.reg, s.halfReg, value);
            break;
        case Conv::Fan:
            // Only the speed is recorded here; the register keeps its old count until the caller
            // runs UpdateFans.
            fanRpm_[s.fan] = value;
            break;
        case Conv::Special:
            StoreSpecial(s, value);
            break;
    }
}

void MonitorChip::StoreHalfTemp(uint8_t reg, uint8_t halfReg, double degrees) {
    uint8_t high = 0, low = 0;
    HalfDegrees(degrees, high, low);
    regs_.Set(reg, high);
    // Replaces bit 7 alone, because the lower bits hold other settings, such as the LM81's
    // temperature configuration in 0x4B.
    regs_.Set(halfReg, static_cast<uint8_t>((regs_.Get(halfReg) & 0x7F) | low));
}

void MonitorChip::StoreSpecial(const InputDef&, double) {}

void MonitorChip::StoreFanCount(const InputDef& input, uint8_t count) {
    regs_.Set(input.reg, count);
}

int MonitorChip::FanCount(int fan) const {
    const double rpm = fanRpm_[fan];
    if (rpm <= 0)
        return 0xFF;  // stopped
    // Without a divisor function the exponent is 1, so the speed is counted with divisor 2.
    const int exp = design_.fanDivExp != nullptr ? design_.fanDivExp(*this, fan) : 1;
    // Limited before rounding: a fan barely turning gives a count no integer holds.
    const double count = std::clamp(design_.fanClock / (rpm * (1 << exp)), 1.0, 255.0);
    return static_cast<int>(std::lround(count));
}

void MonitorChip::UpdateFans() {
    for (const InputDef& s : design_.inputs) {
        // Skips fans that have no speed, including those whose count was set through SetRaw, so
        // that the count given there survives later writes and divisor changes.
        if (s.conv != Conv::Fan || fanRpm_[s.fan] == InputDef::kNoInput)
            continue;
        StoreFanCount(s, static_cast<uint8_t>(FanCount(s.fan)));
    }
}

}  // namespace kelvora::sim
