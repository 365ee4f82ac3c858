// Genesys Logic GL518SM, GL520SM and GL525SM: chip ID in register 0x00 (0x80, 0x20,
// 0x25; read-only, so writing 0x01 there leaves it), revision in 0x01.
// The GL518SM and GL520SM keep 16-bit registers at 0x07-0x0C: 0x07 holds both fan
// counts (fan 1 in the byte sent first), 0x08 both fan limits. A byte read of one of
// them gives its first byte. Their divisors sit in bits 6-7 and 4-5 of 0x0F and their
// temperatures are offset by 119 (GL518SM) or 130 (GL520SM) counts. Register 0x0E of
// the GL520SM is its second temperature, or the VIN4 input while bit 4 of the
// configuration register 0x03 is set.
// The GL525SM follows the LM78 value map with divisors in 0x05 and 0x06.
#include <vector>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"

namespace kelvora::sim {

namespace {

using namespace inputs;

constexpr uint8_t kLowByte = 1;  // a fan count kept in the second byte of word 0x07

// The parts with word registers.
class Gl518Chip : public MonitorChip {
  public:
    explicit Gl518Chip(const ChipDesign& d) : MonitorChip(d) {}

    bool ReadWord(uint8_t command, uint16_t& value) override {
        value = IsWord(command) ? static_cast<uint16_t>(Read(command) << 8 | low_[command - 0x07])
                                : static_cast<uint16_t>(Read(command) << 8 | Read(command));
        return true;
    }
    bool WriteWord(uint8_t command, uint16_t value) override {
        if (IsWord(command) && command != 0x07)
            low_[command - 0x07] = static_cast<uint8_t>(value & 0xFF);
        Write(command, static_cast<uint8_t>(value >> 8));
        return true;
    }
    uint32_t RegisterLimit(uint8_t reg) const override { return IsWord(reg) ? 0xFFFF : 0xFF; }
    void SetRaw(uint8_t reg, uint32_t value) override {
        if (!IsWord(reg)) {
            MonitorChip::SetRaw(reg, value);
            return;
        }
        MonitorChip::SetRaw(reg, value >> 8);
        low_[reg - 0x07] = value & 0xFF;
    }

  protected:
    void StoreFanCount(const InputDef& input, uint8_t count) override {
        if (input.special == kLowByte) {
            low_[0] = count;
        } else {
            MonitorChip::StoreFanCount(input, count);
        }
    }

  private:
    static bool IsWord(uint8_t reg) { return reg >= 0x07 && reg <= 0x0C; }
    std::array<uint8_t, 6> low_{};
};

enum : uint8_t { kVin4 = 1 };  // the GL520SM's VIN4 reading, shown in 0x0E in its mode

class Gl520Chip : public Gl518Chip {
  public:
    explicit Gl520Chip(const ChipDesign& d) : Gl518Chip(d) {}

    uint8_t Read(uint8_t reg) override {
        if (reg == 0x0E && (Reg(0x03) & 0x10) != 0)
            return vin4_;
        return Gl518Chip::Read(reg);
    }

  protected:
    void StoreSpecial(const InputDef& input, double value) override {
        if (input.special == kVin4)
            vin4_ = VoltToRaw(input, value);
    }

  private:
    uint8_t vin4_ = 0;
};

int Gl518FanDivExp(const MonitorChip& chip, int fan) {
    const uint8_t r = chip.Reg(0x0F);
    return fan == 0 ? r >> 6 : (r >> 4) & 3;
}

int Gl525FanDivExp(const MonitorChip& chip, int fan) {
    if (fan == 0)
        return chip.Reg(0x05) >> 5;
    if (fan == 1)
        return (chip.Reg(0x05) >> 2) & 7;
    return chip.Reg(0x06) >> 5;
}

constexpr std::array<RegInit, 6> kGl518Regs{{
    {0x03, 0x03, 0x00, 0xFF},  // configuration: bit 6 starts monitoring
    {0x05, 0x06, 0x00, 0xFF},  // over-temperature and hysteresis
    {0x08, 0x0C, 0x00, 0xFF},  // limits (words)
    {0x0F, 0x0F, 0x50, 0xFF},  // fan divisors 2 and 2
    {0x10, 0x11, 0x00, 0xFF},
    {0x00, 0x01, 0x00, 0x00},  // chip ID and revision, set by the part
}};

constexpr std::array<RegInit, 2> kGl518Id{{{0x00, 0x00, 0x80, 0}, {0x01, 0x01, 0x80, 0}}};
constexpr std::array<RegInit, 2> kGl520Id{{{0x00, 0x00, 0x20, 0}, {0x01, 0x01, 0x00, 0}}};

// Both parts wire inputs 1 to 4 and the two fan counters of 0x07 alike; they differ in
// the offset of the temperature count and the GL520's second temperature.
constexpr std::array<InputDef, 4> kGl5xxVoltages{{
    Volt("in1", 0x0D, 0.019, kVcore),
    Volt("in2", 0x14, 0.019, 3.3),
    Volt("in3", 0x15, 0.023, 5.0),
    Volt("in4", 0x13, 0.07963829787234042, 12.0),
}};
constexpr std::array<InputDef, 2> kGl5xxFans{{
    Fan("fan1", 0x07, 0, kFan1),
    Fan("fan2", 0x07, 1, kFan2, kLowByte),
}};

constexpr std::array<InputDef, 7> kGl518Inputs =
    Join(kGl5xxVoltages, std::array{OffsetTemp("temp1", 0x04, 119, kTemp1)}, kGl5xxFans);

// VIN4, a -12V input as the readout scales it: 0.095 V per count less 4 x 5 V.
constexpr InputDef Vin4() {
    InputDef s = Special("in5", kVin4, -12.0);
    s.scale = 0.095;
    s.offset = -4.0 * 5;
    return s;
}

constexpr std::array<InputDef, 9> kGl520Inputs =
    Join(kGl5xxVoltages,
         std::array{OffsetTemp("temp1", 0x04, 130, kTemp1), OffsetTemp("temp2", 0x0E, 130, kTemp2),
                    Vin4()},
         kGl5xxFans);

// The GL518SM's register map with its word-wide fan counts and 480 kHz fan clock.
constexpr ChipDesign Gl518Part(const char* name, std::span<const RegInit> id,
                               std::span<const InputDef> in) {
    return ChipDesign{.name = name,
                      .places = kSmbusOnly,
                      .common = kGl518Regs,
                      .own = id,
                      .inputs = in,
                      .fanClock = 480000,
                      .fanDivExp = &Gl518FanDivExp};
}

constexpr ChipDesign kGl518sm = Gl518Part("GL518SM", kGl518Id, kGl518Inputs);
constexpr ChipDesign kGl520sm = Gl518Part("GL520SM", kGl520Id, kGl520Inputs);

constexpr std::array<RegInit, 7> kGl525Regs{{
    {0x00, 0x00, 0x25, 0x00},  // chip ID
    {0x01, 0x01, 0x00, 0x00},  // revision
    {0x03, 0x03, 0x00, 0xFF},  // configuration: bit 6 starts monitoring
    {0x04, 0x04, 0x00, 0xFF},  // bit 1: third temperature; bit 4: third fan
    {0x05, 0x05, 0x24, 0xFC},  // fan 1 divisor in bits 5-7, fan 2 in bits 2-4
    {0x06, 0x06, 0x20, 0xE0},  // fan 3 divisor in bits 5-7
    {0x2B, 0x3D, 0x00, 0xFF},  // limits
}};

// The GL525SM's temperature 1 and fan counters sit where the LM78 has them.
constexpr std::array<InputDef, 12> kGl525Inputs{{
    Volt("in0", 0x20, 0.020078, kVcore, 0, 3),
    Volt("in1", 0x21, 0.019, 3.0, 0, 3),
    Volt("in2", 0x22, 0.020078, 3.3, 0, 3),
    Volt("in3", 0x23, 0.028682857142857142, 5.0, 0, -3),
    Volt("in4", 0x24, 0.08415672340425531, 12.0, 0, 3),
    Volt("in5", 0x25, 0.150585, -12.0, -7.5 * 2.57, 3),
    kLm78Temp1,
    Temp("temp2", 0x26, kTemp2),
    Temp("temp3", 0x21, InputDef::kNoInput),  // the pin of in1 in temperature mode
    kLm78Fan1,
    kLm78Fan2,
    kLm78Fan3,
}};

constexpr ChipDesign kGl525sm{.name = "GL525SM",
                              .places = kSmbusOnly,
                              .common = kGl525Regs,
                              .inputs = kGl525Inputs,
                              .fanDivExp = &Gl525FanDivExp};

}  // namespace

void AppendGenesysEntries(std::vector<ChipEntry>& out) {
    out.push_back(PlainEntry<kGl518sm, Gl518Chip>());
    out.push_back(PlainEntry<kGl520sm, Gl520Chip>());
    out.push_back(PlainEntry<kGl525sm>());
}

}  // namespace kelvora::sim
