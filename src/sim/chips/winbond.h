#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "sim/chips/lm78_kind.h"
#include "sim/chips/subclient_source.h"

namespace kelvora::sim {

// What sets one Winbond-family part apart from the next.
struct WinbondDesign {
    ChipDesign chip;
    uint16_t vendor;     // the word behind register 0x4F
    uint8_t bankMask;    // banks 1 to 7 the part has (bit n = bank n)
    uint8_t subclients;  // SMBus sub-clients for temperatures 2 and 3
};

// Tags of the inputs that live outside bank 0.
enum WinbondSpecial : uint8_t {
    kBank1Temp = 1,   // temperature 2: bank 1, registers 0x50 (degrees) and 0x51 (bit 7: half)
    kBank2Temp = 2,   // temperature 3: bank 2, the same pair
    kBank5Reg50 = 5,  // bank 5, register 0x50 (+5VSB)
    kBank5Reg51 = 6,  // bank 5, register 0x51 (VBAT)
};

// A Winbond W837xx-family chip (and the ASUS parts made on it): the LM78 register map,
// register 0x4E selecting the bank of registers 0x50-0x5F in its low three bits and,
// with bit 7, which byte of the vendor word register 0x4F shows (set: high byte).
// Bank 0 holds the chip ID at 0x58; banks 1 and 2 hold temperatures 2 and 3, bank 5
// the +5VSB and VBAT readings. Over the SMBus the part also answers at one or two
// sub-client addresses (bits 0-2 and 4-6 of register 0x4A, +0x48; bits 3 and 7
// switch them off) with temperatures 2 and 3.
class WinbondChip : public MonitorChip, public SubclientSource {
  public:
    explicit WinbondChip(const WinbondDesign& design);

    uint8_t Read(uint8_t reg) override;
    void Write(uint8_t reg, uint8_t value) override;
    // "registers" 0x4F takes the whole vendor word.
    uint32_t RegisterLimit(uint8_t reg) const override { return reg == 0x4F ? 0xFFFF : 0xFF; }
    void SetRaw(uint8_t reg, uint32_t value) override;
    bool SetBankRegister(unsigned bank, unsigned reg, uint8_t value) override;
    bool HasBanks() const override { return true; }

    int SubclientCount() const override { return wb_.subclients; }
    bool SubclientAddress(int i, uint8_t& address) const override;
    uint8_t SubclientAddressRegister() const override { return 0x4A; }
    std::unique_ptr<WinbondSubclient> MakeSubclient(int i) override;

    uint8_t BankReg(unsigned bank, uint8_t reg) const { return banks_[bank].value[reg & 0x0F]; }

  protected:
    void StoreSpecial(const InputDef& input, double value) override;

  private:
    struct Bank {
        std::array<uint8_t, 16> value{};
        std::array<uint8_t, 16> writable{};
    };
    unsigned SelectedBank() const { return regs_.Get(0x4E) & 7; }
    bool HasBank(unsigned bank) const {
        return bank >= 1 && bank <= 7 && (wb_.bankMask >> bank & 1);
    }

    const WinbondDesign& wb_;
    uint16_t vendor_;
    std::array<Bank, 8> banks_{};
};

// Fan divisor exponents as the parts hold them: 0x47 bits 4-5 and 6-7 and 0x4B bits
// 6-7, with bit 2 of each in bits 5, 6 and 7 of 0x5D on the parts that have it.
int WinbondFanDivExp(const MonitorChip& chip, int fan);
int WinbondFanDivExp5D(const MonitorChip& chip, int fan);

// Bank 0 of the family around the chip ID (0x49 to 0x5F); the part adds 0x58.
inline constexpr std::array<RegInit, 7> kWinbondBank0{{
    {0x49, 0x49, 0x00, 0x00},
    {0x4A, 0x4A, 0x01, 0xFF},  // sub-clients at 0x49 (temperature 2) and 0x48 (temperature 3)
    {0x4B, 0x4B, 0x44, 0xFF},  // fan 3 divisor 2
    {0x4C, 0x4D, 0x00, 0xFF},
    {0x4E, 0x4E, 0x80, 0xFF},  // bank 0, high byte of the vendor word selected
    {0x50, 0x5F, 0x00, 0xFF},
    {0x59, 0x59, 0x70, 0xFF},  // diode-type sensors
}};

}  // namespace kelvora::sim
