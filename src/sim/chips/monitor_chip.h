#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "sim/chips/chip_model.h"
#include "sim/chips/register_file.h"
#include "sim/smbus_bus.h"

namespace kelvora::sim {

class MonitorChip;

// How a physical input becomes register bytes.
enum class Conv : uint8_t {
    Volt,        // value = (raw + add) x scale + offset, raw 0..255
    SignedTemp,  // raw = whole degrees, two's complement
    OffsetTemp,  // raw = degrees + offset, unsigned (the Genesys parts)
    HalfTemp,    // raw = whole degrees (floor), bit 7 of halfReg = the half degree
    Fan,         // count = clock / (rpm x divisor); 255 when stopped or too slow
    Special,     // the model stores it itself (banked or sub-client temperatures)
};

// One named input of a chip, as a board file's "inputs" object names it.
struct InputDef {
    const char* name;
    Conv conv;
    uint8_t reg;                // register holding the raw byte
    double scale = 0;           // Volt: volts per count
    double offset = 0;          // Volt: volts added after scaling; OffsetTemp: counts added
    double add = 0;             // Volt: counts added before scaling
    uint8_t halfReg = 0;        // HalfTemp: register whose bit 7 is the half degree
    uint8_t fan = 0;            // Fan: fan index 0..2
    uint8_t special = 0;        // Special (and a Fan stored elsewhere): the model's own tag
    double nominal = kNoInput;  // value at power-on; kNoInput leaves the register alone

    static constexpr double kNoInput = -1.0e30;
};

// Everything that distinguishes one monitor part from another in data.
struct ChipDesign {
    const char* name = "";                 // the board file's "chip" name
    unsigned places = 0;                   // PlaceBit() set
    uint8_t regMask = 0xFF;                // register-number bits the part decodes
    bool mirror = false;                   // 0x60-0x7F mirror 0x20-0x3F, auto-increment over ISA
    bool addressIn48 = false;              // register 0x48 holds the part's SMBus address
    uint8_t isaIndexMask = 0x7F;           // bits of the ISA index register
    std::span<const RegInit> common = {};  // power-on table of the register map the part follows
    std::span<const RegInit> family = {};  // its family's additions (applied after)
    std::span<const RegInit> own = {};     // this part's identifying values (applied last)
    std::span<const InputDef> inputs = {};
    int fanClock = 1350000;
    int (*fanDivExp)(const MonitorChip&,
                     int fan) = nullptr;  // divisor exponent as the part sees it
};

// A monitor chip of the LM78 kind or one of the SMBus-only parts: a register file,
// power-on values that identify it, and inputs turned into raw bytes. It answers the
// SMBus directly and sits behind an IsaPair on the ISA bus.
class MonitorChip : public ChipModel, public SmbusSlave {
  public:
    explicit MonitorChip(const ChipDesign& design);
    // Call once the object is complete: loads power-on values and nominal inputs.
    void PowerOn();

    const ChipDesign& Design() const { return design_; }

    // A host access to register `reg` (ISA index or SMBus command).
    virtual uint8_t Read(uint8_t reg);
    virtual void Write(uint8_t reg, uint8_t value);

    // SMBus. These parts keep byte registers; a word read clocks the register out twice.
    bool ReadByte(uint8_t command, uint8_t& value) override;
    bool WriteByte(uint8_t command, uint8_t value) override;
    bool ReadWord(uint8_t command, uint16_t& value) override;
    bool WriteWord(uint8_t command, uint16_t value) override;

    // ChipModel.
    bool SetInput(const std::string& name, double value) override;
    std::optional<InputSpan> Showable(const std::string& name) const override;
    bool SetRegister(uint16_t reg, uint8_t value) override;

    // Board values. RegisterLimit: largest value a board may give (word registers).
    virtual bool HasRegister(unsigned reg) const { return reg <= design_.regMask; }
    virtual uint32_t RegisterLimit(uint8_t) const { return 0xFF; }
    virtual void SetRaw(uint8_t reg, uint32_t value);
    // A banked register (Winbond); false when the part has no such bank or register.
    virtual bool SetBankRegister(unsigned bank, unsigned reg, uint8_t value);
    virtual bool HasBanks() const { return false; }

    const InputDef* FindInput(const std::string& name) const;
    std::string InputNames() const;  // for messages
    // The part's SMBus address, for parts that keep it in register 0x48.
    void SetSmbusAddress(uint8_t address);

    // The register file as the chip holds it (after decoding), without side effects.
    uint8_t Reg(uint8_t reg) const { return regs_.Get(reg); }
    int FanCount(int fan) const;  // the count the fan input gives at the current divisor

  protected:
    // The register a host access reaches.
    uint8_t Decode(uint8_t reg) const;
    virtual void StoreSpecial(const InputDef& input, double value);
    virtual void StoreFanCount(const InputDef& input, uint8_t count);
    void StoreHalfTemp(uint8_t reg, uint8_t halfReg, double degrees);
    void UpdateFans();

    RegisterFile regs_;

  private:
    void Store(const InputDef& input, double value);

    const ChipDesign& design_;
    std::array<double, 3> fanRpm_{InputDef::kNoInput, InputDef::kNoInput, InputDef::kNoInput};
};

// Raw byte helpers shared by the models.
uint8_t VoltToRaw(const InputDef& input, double volts);
uint8_t SignedDegrees(double degrees);
// A 9-bit temperature (half degrees): high byte whole degrees (floor), bit 7 of low.
void HalfDegrees(double degrees, uint8_t& high, uint8_t& low);

}  // namespace kelvora::sim
