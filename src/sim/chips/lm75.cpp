// The LM75 digital temperature sensor at SMBus 0x48-0x4F. Its register file repeats
// every 8 commands: 0 the temperature, 1 the configuration byte, 2 the hysteresis
// (power-on 75 degrees) and 3 the over-temperature limit (80 degrees); 4 to 7 are no
// registers and answer again what the last read returned. Temperatures are 9-bit two's
// complement in the top bits of a word (first byte on the bus = degrees, bit 7 of the
// second = half a degree). A byte read of a word register gives its first byte; a word
// read of the configuration gives the byte twice.
#include <memory>

#include "sim/board_devices.h"
#include "sim/chips/board_values.h"
#include "sim/chips/other_chips.h"

namespace kelvora::sim {

namespace {

constexpr uint16_t kWordMask = 0xFF80;  // nine significant bits
constexpr uint8_t kShutdown = 0x01;
constexpr uint8_t kConfigMask = 0x1F;

constexpr unsigned kRegisters = 4;  // pointers 4 to 7 name no register

class Lm75 : public ChipModel, public SmbusSlave {
  public:
    bool ReadByte(uint8_t command, uint8_t& value) override {
        value = static_cast<uint8_t>(Answer(command) >> 8);
        return true;
    }
    bool ReadWord(uint8_t command, uint16_t& value) override {
        value = Answer(command);
        return true;
    }
    bool WriteByte(uint8_t command, uint8_t value) override {
        const unsigned p = command & 7;
        if (p >= kRegisters)
            return true;
        if (p == 1) {
            SetConfig(value);
        } else if (p != 0) {
            words_[p] = static_cast<uint16_t>(value << 8 | (words_[p] & 0xFF));
        }
        return true;
    }
    bool WriteWord(uint8_t command, uint16_t value) override {
        const unsigned p = command & 7;
        if (p >= kRegisters)
            return true;
        if (p == 1) {
            SetConfig(static_cast<uint8_t>(value >> 8));
        } else if (p != 0) {
            words_[p] = value & kWordMask;
        }
        return true;
    }

    bool SetInput(const std::string& name, double value) override {
        if (name != "temp")
            return false;
        // Half degrees over the part's range of -55 to +125 degrees.
        const int halves = RoundClamp(value * 2.0, -110, 250);
        measured_ = static_cast<uint16_t>(static_cast<uint16_t>(halves) << 7);
        if ((config_ & kShutdown) == 0)
            words_[0] = measured_;
        return true;
    }

    std::optional<InputSpan> Showable(const std::string& name) const override {
        if (name != "temp")
            return std::nullopt;
        return InputSpan{-55.25, 125.25};
    }

    // Registers 0, 2, 3 take the whole degrees (first byte) with the half cleared.
    bool SetRegister(uint16_t reg, uint8_t value) override {
        if (reg > 3)
            return false;
        if (reg == 1) {
            SetConfig(value);
        } else {
            SetWord(reg, static_cast<uint16_t>(value << 8));
        }
        return true;
    }

    void SetWord(unsigned reg, uint16_t value) {
        words_[reg] = value & kWordMask;
        if (reg == 0)
            measured_ = words_[0];
    }

  private:
    // The word the pointer's register gives (the configuration twice); a pointer with
    // no register repeats the previous answer.
    uint16_t Answer(uint8_t command) {
        const unsigned p = command & 7;
        if (p < kRegisters)
            last_ = p == 1 ? static_cast<uint16_t>(config_ << 8 | config_) : words_[p];
        return last_;
    }

    // In shutdown the converter stops and the temperature register holds its value.
    void SetConfig(uint8_t value) {
        config_ = value & kConfigMask;
        if ((config_ & kShutdown) == 0)
            words_[0] = measured_;
    }

    uint8_t config_ = 0;
    uint16_t words_[4] = {0, 0, 0x4B00, 0x5000};
    uint16_t measured_ = 0;
    uint16_t last_ = 0;
};

}  // namespace

void BuildLm75(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    entry.Only({"address", "chip", "id", "registers", "inputs"});
    const BoardNode addr = entry.At("address");
    if (at.where < 0x48 || at.where > 0x4F)
        addr.Fail("an LM75 answers at 0x48 to 0x4F");
    Lm75& chip = m.Own(std::make_unique<Lm75>(), ReadDeviceId(m, entry));
    chip.SetInput("temp", 30.0);
    if (entry.Has("registers")) {
        ReadRegisterObject(entry.At("registers"), 3, 0xFFFF, "LM75", [&](unsigned r, unsigned v) {
            if (r == 1)
                return v <= 0xFF && chip.SetRegister(1, static_cast<uint8_t>(v));
            chip.SetWord(r, static_cast<uint16_t>(v));
            return true;
        });
    }
    ApplyInputs(entry, chip, "LM75", "temp");
    m.smbus.Attach(static_cast<uint8_t>(at.where), &chip);
}

}  // namespace kelvora::sim
