// Winbond W83781D, W83627HF, W83782D, W83783S and W83697HF: the vendor word 0x5CA3
// behind register 0x4F and the chip ID in bank 0 register 0x58.
#include "sim/chips/winbond.h"

#include <vector>

#include "sim/chips/monitor_families.h"
#include "sim/chips/monitor_placement.h"
#include "sim/chips/winbond_design.h"

namespace kelvora::sim {

// wb_ keeps a reference, so the design must outlive the chip. vendor_ is a copy, so SetRaw can
// change the vendor word of one chip without touching the design.
WinbondChip::WinbondChip(const WinbondDesign& design)
    : MonitorChip(design.chip), wb_(design), vendor_(design.vendor) {
    // The fill must come first, because the loops below take write access away again. Bank 0 is
    // skipped: Read and Write leave its window to MonitorChip.
    for (unsigned b = 1; b < banks_.size(); ++b)
        banks_[b].writable.fill(0xFF);
    // Index n stands for register 0x50 + n, so 0 and 1 are the reading pair that bus writes must
    // not change. Parts without bank 2 get these values too, but HasBank keeps them out of reach
    // of Read and Write.
    for (unsigned b : {1u, 2u}) {  // temperatures 2 and 3 with their limits
        Bank& bank = banks_[b];
        bank.writable[0] = bank.writable[1] = 0x00;
        bank.value[3] = 0x4B;  // hysteresis 75 degrees
        bank.value[5] = 0x50;  // over-temperature 80 degrees
    }
    for (unsigned r = 0; r <= 2; ++r)
        banks_[4].writable[r] = 0x00;                      // interrupt status
    banks_[5].writable[0] = banks_[5].writable[1] = 0x00;  // +5VSB and VBAT
}

// The decoded r only picks the case; MonitorChip gets reg as it came. With the vendor word 0x5CA3,
// register 0x4F reads 0x5C while 0x4E holds 0x80 and 0xA3 once bit 7 is cleared.
uint8_t WinbondChip::Read(uint8_t reg) {
    const uint8_t r = Decode(reg);
    if (r == 0x4F)
        return static_cast<uint8_t>((regs_.Get(0x4E) & 0x80) != 0 ? vendor_ >> 8 : vendor_ & 0xFF);
    const unsigned bank = SelectedBank();
    // With 0x4E at 0x81, register 0x51 reads banks_[1].value[1]. A bank the part lacks reads 0 and
    // does not fall back to bank 0.
    if (r >= 0x50 && r <= 0x5F && bank != 0)
        return HasBank(bank) ? banks_[bank].value[r - 0x50] : 0;
    return MonitorChip::Read(reg);
}

void WinbondChip::Write(uint8_t reg, uint8_t value) {
    const uint8_t r = Decode(reg);
    const unsigned bank = SelectedBank();
    if (r >= 0x50 && r <= 0x5F && bank != 0) {
        if (!HasBank(bank))
            return;
        Bank& b = banks_[bank];
        const unsigned i = r - 0x50u;
        // Bits clear in the mask keep their old value, so a write to a reading or status byte
        // (mask 0x00) changes nothing.
        b.value[i] = static_cast<uint8_t>((b.value[i] & ~b.writable[i]) | (value & b.writable[i]));
        return;
    }
    MonitorChip::Write(reg, value);
}

// Stores all 16 bits at once, which a bus write to 0x4F cannot do.
void WinbondChip::SetRaw(uint8_t reg, uint32_t value) {
    if (reg == 0x4F) {
        vendor_ = static_cast<uint16_t>(value);
        return;
    }
    MonitorChip::SetRaw(reg, value);
}

// Ignores the writable masks, so it can also set readings and status bytes. Bank 0 is refused
// because HasBank starts at 1, and a refused call changes nothing.
bool WinbondChip::SetBankRegister(unsigned bank, unsigned reg, uint8_t value) {
    if (!HasBank(bank) || reg < 0x50 || reg > 0x5F)
        return false;
    banks_[bank].value[reg - 0x50] = value;
    return true;
}

// The start value 0x01 gives 0x49 for i = 0 and 0x48 for i = 1. On false, address is left as it
// was.
bool WinbondChip::SubclientAddress(int i, uint8_t& address) const {
    const uint8_t r = regs_.Get(0x4A);
    const unsigned field = i == 0 ? r : r >> 4;
    if ((field & 0x08) != 0)
        return false;  // this sub-client is switched off
    address = static_cast<uint8_t>(0x48 | (field & 7));
    return true;
}

// The sub-client keeps references to these two bytes, so it sees each later StoreSpecial but must
// not outlive the chip. i has to be 0 or 1, for banks 1 and 2.
std::unique_ptr<WinbondSubclient> WinbondChip::MakeSubclient(int i) {
    const Bank& bank = banks_[1 + i];
    return std::make_unique<WinbondSubclient>(bank.value[0], bank.value[1]);
}

// The two temperature tags double as bank numbers and index banks_ directly. The voltage tags do
// not: kBank5Reg51 is 6 but lives in bank 5. Other tags are ignored.
void WinbondChip::StoreSpecial(const InputDef& input, double value) {
    switch (input.special) {
        case kBank1Temp:
        case kBank2Temp: {
            Bank& b = banks_[input.special];
            HalfDegrees(value, b.value[0], b.value[1]);
            break;
        }
        case kBank5Reg50:
            banks_[5].value[0] = VoltToRaw(input, value);
            break;
        case kBank5Reg51:
            banks_[5].value[1] = VoltToRaw(input, value);
            break;
        default:
            break;
    }
}

// The result is an exponent from 0 to 3, for divisors 1 to 8. A fan other than 0 or 1 is taken as
// fan 3; with 0x4B at 0x44 it gives 1, divisor 2.
int WinbondFanDivExp(const MonitorChip& chip, int fan) {
    if (fan == 0)
        return (chip.Reg(0x47) >> 4) & 3;
    if (fan == 1)
        return chip.Reg(0x47) >> 6;
    return chip.Reg(0x4B) >> 6;
}

// Adds bit 2, widening the range to 0 to 7. For fan 0, low bits of 1 and bit 5 of 0x5D set give 1
// | 4 = 5, divisor 32.
int WinbondFanDivExp5D(const MonitorChip& chip, int fan) {
    const int high = (chip.Reg(0x5D) >> (5 + fan)) & 1;
    return WinbondFanDivExp(chip, fan) | high << 2;
}

namespace {

using namespace inputs;
using namespace winbond_design;

constexpr std::array<InputDef, 13> kW83781dInputs =
    ThreeTempInputs(Volt("in5", 0x25, -0.05562913907284768, -12.0), kIn6Negative);

constexpr std::array<InputDef, 15> kW83782dInputs =
    Join(ThreeTempInputs(kIn5Positive, kIn6Positive),
         std::array{BankVolt("in7", kBank5Reg50, 0.02688, 5.0), kVbat});  // +5VSB and VBAT

// The volts per count of in7 differ from the W83782D: 5 V is about 206 counts here and 186 there.
constexpr std::array<InputDef, 15> kW83627hfInputs =
    Join(ThreeTempInputs(kIn5Positive, kIn6Positive),
         std::array{BankVolt("in7", kBank5Reg50, 0.024242424242424242, 5.0), kVbat});

// Without temperature 3 and fan 3 the rows are listed singly, in step with the one sub-client and
// the missing bank 2 below.
constexpr std::array<InputDef, 13> kW83697hfInputs = Join(
    kIn0To4, std::array{kIn5Positive, kIn6Positive, kLm78Temp1, kTemp2Bank1, kLm78Fan1, kLm78Fan2,
                        BankVolt("in7", kBank5Reg50, 0.024242424242424242, 2.5), kVbat});

constexpr std::array<InputDef, 12> kW83783sInputs =
    Join(kIn0To4, std::array{kIn5Positive, kIn6Positive, kLm78Temp1, kTemp2Bank1}, kLm78Fans);

constexpr std::array<RegInit, 1> kW83781dOwn{{{0x58, 0x58, 0x10, 0x00}}};
// Bit 0 of 0x5D switches VBAT monitoring on; bits 1-3 choose diodes (1) or thermistors.
constexpr std::array<RegInit, 2> kW83627hfOwn{{{0x58, 0x58, 0x21, 0x00}, {0x5D, 0x5D, 0x0F, 0xFF}}};
constexpr std::array<RegInit, 2> kW83782dOwn{{{0x58, 0x58, 0x30, 0x00}, {0x5D, 0x5D, 0x0F, 0xFF}}};
// Bit 0 is clear, as this part has no VBAT row and no bank 5.
constexpr std::array<RegInit, 2> kW83783sOwn{{{0x58, 0x58, 0x40, 0x00}, {0x5D, 0x5D, 0x06, 0xFF}}};
constexpr std::array<RegInit, 2> kW83697hfOwn{{{0x58, 0x58, 0x60, 0x00}, {0x5D, 0x5D, 0x07, 0xFF}}};

// {1, 2, 4, 5} gives 0x36. Numbers above 7 would be lost in the cast to eight bits.
constexpr uint8_t Banks(std::initializer_list<unsigned> banks) {
    uint8_t mask = 0;
    for (unsigned b : banks)
        mask = static_cast<uint8_t>(mask | 1u << b);
    return mask;
}

// The sub-client count has to match the temperature banks, since MakeSubclient(i) reads bank 1 +
// i.
constexpr WinbondDesign kW83781d{WinbondPart("W83781D", kW83781dOwn, kW83781dInputs, false), 0x5CA3,
                                 Banks({1, 2}), 2};
constexpr WinbondDesign kW83627hf{WinbondPart("W83627HF", kW83627hfOwn, kW83627hfInputs, true),
                                  0x5CA3, Banks({1, 2, 4, 5}), 2};
constexpr WinbondDesign kW83782d{WinbondPart("W83782D", kW83782dOwn, kW83782dInputs, true), 0x5CA3,
                                 Banks({1, 2, 4, 5}), 2};
constexpr WinbondDesign kW83783s{WinbondPart("W83783S", kW83783sOwn, kW83783sInputs, true), 0x5CA3,
                                 Banks({1, 4}), 1};
constexpr WinbondDesign kW83697hf{WinbondPart("W83697HF", kW83697hfOwn, kW83697hfInputs, true),
                                  0x5CA3, Banks({1, 4, 5}), 1};

}  // namespace

// The designs have static storage, which meets the lifetime that wb_ needs.
void AppendWinbondEntries(std::vector<ChipEntry>& out) {
    out.push_back(MonitorEntry<WinbondChip, kW83781d>());
    out.push_back(MonitorEntry<WinbondChip, kW83627hf>());
    out.push_back(MonitorEntry<WinbondChip, kW83782d>());
    out.push_back(MonitorEntry<WinbondChip, kW83783s>());
    out.push_back(MonitorEntry<WinbondChip, kW83697hf>());
}

}  // namespace kelvora::sim
