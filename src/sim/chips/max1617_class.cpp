// Remote-diode temperature sensors of the MAX1617 kind (MAX1617, MAX1617A, ADM1021,
// ADM1023, GL523SM, THMC10, LM83, LM84, MAX1618, MAX1619, MAX1668, MAX1805). Each
// decodes the whole command byte: reads and writes use separate command numbers,
// commands the part does not implement read 0xFF (a board may say another value,
// "undefined_reads") and ignore writes, and the
// manufacturer and device bytes sit at 0xFE and 0xFF where a part has them.
// Temperatures are signed whole degrees. Three register layouts cover the parts:
// the MAX1617 one (local 0x00, remote 0x01, status 0x02, configuration 0x03 written
// at 0x09, conversion rate 0x04 written at 0x0A, limits 0x05-0x08 written at
// 0x0B-0x0E), the MAX1668 one (local 0x00, remotes 0x01-0x04, status 0x05/0x06,
// configuration 0x07 written at 0x12, limits 0x08-0x11 written at 0x13-0x1C) and the
// LM83 one (local 0x00, remotes 0x01, 0x30, 0x31).
#include <array>
#include <bitset>
#include <memory>
#include <vector>

#include "sim/board_devices.h"
#include "sim/chips/board_values.h"
#include "sim/chips/other_chips.h"

namespace kelvora::sim {

namespace {

constexpr uint8_t kHighLimit = 0x7F;  // +127 degrees
constexpr uint8_t kLowLimit = 0xC9;   // -55 degrees

enum class Layout { Max1617, Max1618, Max1668, Lm83 };

struct Part {
    const char* name;
    int manufacturer;  // -1: the part has no identification registers
    int device;        // -1: no device byte
    Layout layout;
    unsigned remotes;  // remote channels of the MAX1668 layout
    bool lm84;         // no conversion-rate register: 0x04 reads 0
    bool adm1023;      // the extended remote registers 0x10-0x14
};

constexpr std::array<Part, 12> kParts = {{
    {"MAX1617", -1, -1, Layout::Max1617, 0, false, false},
    {"MAX1617A", 0x4D, 0x01, Layout::Max1617, 0, false, false},
    {"ADM1021", 0x41, 0x03, Layout::Max1617, 0, false, false},
    {"ADM1023", 0x41, 0x30, Layout::Max1617, 0, false, true},
    {"GL523SM", 0x23, 0x00, Layout::Max1617, 0, false, false},
    {"THMC10", 0x49, 0x00, Layout::Max1617, 0, false, false},
    {"LM83", 0x01, 0x03, Layout::Lm83, 0, false, false},
    {"LM84", 0x01, 0x00, Layout::Max1617, 0, true, false},
    {"MAX1618", 0x4D, 0x02, Layout::Max1618, 0, false, false},
    {"MAX1668", 0x4D, 0x03, Layout::Max1668, 4, false, false},
    {"MAX1619", 0x4D, 0x04, Layout::Max1617, 0, false, false},
    {"MAX1805", 0x4D, 0x05, Layout::Max1668, 2, false, false},
}};

struct Input {
    std::string name;
    uint8_t command;
};

class Max1617Class : public ChipModel, public SmbusSlave {
  public:
    Max1617Class(const Part& part, uint8_t undefined) {
        file_.fill(undefined);
        writeTo_.fill(-1);
        switch (part.layout) {
            case Layout::Max1617:
                Max1617Layout(part, true);
                break;
            case Layout::Max1618:
                Max1617Layout(part, false);
                break;
            case Layout::Max1668:
                Max1668Layout(part.remotes);
                break;
            case Layout::Lm83:
                Lm83Layout();
                break;
        }
        if (part.manufacturer >= 0)
            Define(0xFE, static_cast<uint8_t>(part.manufacturer));
        if (part.device >= 0)
            Define(0xFF, static_cast<uint8_t>(part.device));
        for (const Input& in : inputs_)
            SetInput(in.name, in.name == "local" ? 30.0 : 40.0);
    }

    bool ReadByte(uint8_t command, uint8_t& value) override {
        value = file_[command];
        return true;
    }
    bool WriteByte(uint8_t command, uint8_t value) override {
        if (writeTo_[command] >= 0)
            file_[static_cast<uint8_t>(writeTo_[command])] = value;
        return true;
    }
    // The parts speak byte protocols only; a word read sees the register twice.
    bool ReadWord(uint8_t command, uint16_t& value) override {
        value = static_cast<uint16_t>(file_[command] << 8 | file_[command]);
        return true;
    }
    bool WriteWord(uint8_t command, uint16_t value) override {
        return WriteByte(command, static_cast<uint8_t>(value >> 8));
    }

    bool SetInput(const std::string& name, double value) override {
        for (const Input& in : inputs_) {
            if (in.name == name) {
                file_[in.command] = static_cast<uint8_t>(RoundClamp(value, -128, 127));
                return true;
            }
        }
        return false;
    }

    std::optional<InputSpan> Showable(const std::string& name) const override {
        for (const Input& in : inputs_) {
            if (in.name == name)
                return kByteDegrees;
        }
        return std::nullopt;
    }

    bool SetRegister(uint16_t reg, uint8_t value) override {
        if (reg > 0xFF || !defined_[reg])
            return false;
        file_[reg] = value;
        return true;
    }

    std::string InputNames() const {
        std::string names;
        for (const Input& in : inputs_)
            names += (names.empty() ? "" : ", ") + in.name;
        return names;
    }

  private:
    void Define(uint8_t reg, uint8_t value) {
        defined_[reg] = true;
        file_[reg] = value;
    }
    // A register read at `read` and written through command `write`.
    void Writable(uint8_t read, uint8_t write, uint8_t value) {
        Define(read, value);
        writeTo_[write] = read;
    }
    void Temperature(const char* name, uint8_t reg) {
        Define(reg, 0);
        inputs_.push_back({name, reg});
    }

    void Max1617Layout(const Part& part, bool local) {
        if (local)
            Temperature("local", 0x00);
        Temperature("remote", 0x01);
        Define(0x02, 0x00);  // status
        Writable(0x03, 0x09, 0x00);
        if (part.lm84) {
            Define(0x04, 0x00);
        } else {
            Writable(0x04, 0x0A, 0x02);  // 0.25 conversions per second
        }
        if (local) {
            Writable(0x05, 0x0B, kHighLimit);
            if (!part.lm84)
                Writable(0x06, 0x0C, kLowLimit);
        }
        Writable(0x07, 0x0D, kHighLimit);
        if (!part.lm84)
            Writable(0x08, 0x0E, kLowLimit);
        if (part.adm1023) {
            Define(0x10, 0x00);  // remote fraction
            Writable(0x11, 0x11, 0x00);
            Writable(0x12, 0x12, 0x00);
            Writable(0x13, 0x13, 0x00);
            Writable(0x14, 0x14, 0x00);
        }
    }

    void Max1668Layout(unsigned remotes) {
        static const char* const kRemote[] = {"remote1", "remote2", "remote3", "remote4"};
        Temperature("local", 0x00);
        for (unsigned i = 0; i < remotes; ++i)
            Temperature(kRemote[i], static_cast<uint8_t>(1 + i));
        Define(0x05, 0x00);
        Define(0x06, 0x00);
        Writable(0x07, 0x12, 0x00);
        for (unsigned ch = 0; ch <= remotes; ++ch) {
            const auto high = static_cast<uint8_t>(0x08 + 2 * ch);
            Writable(high, static_cast<uint8_t>(high + 0x0B), kHighLimit);
            Writable(static_cast<uint8_t>(high + 1), static_cast<uint8_t>(high + 0x0C), kLowLimit);
        }
    }

    void Lm83Layout() {
        Temperature("local", 0x00);
        Temperature("remote1", 0x01);
        Temperature("remote2", 0x30);
        Temperature("remote3", 0x31);
        Define(0x02, 0x00);
        Define(0x04, 0x00);  // the LM84's company ID register, which the LM83 keeps
        Define(0x35, 0x00);
        Writable(0x03, 0x09, 0x00);
        Writable(0x05, 0x0B, kHighLimit);
        Writable(0x07, 0x0D, kHighLimit);
        Writable(0x38, 0x50, kHighLimit);
        Writable(0x3A, 0x52, kHighLimit);
        Writable(0x42, 0x5A, 100);  // critical limit
    }

    std::array<uint8_t, 256> file_{};
    std::array<int16_t, 256> writeTo_{};
    std::bitset<256> defined_;
    std::vector<Input> inputs_;
};

}  // namespace

void BuildMax1617Class(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    entry.Only({"address", "chip", "id", "registers", "inputs", "undefined_reads"});
    const std::string name = entry.At("chip").String();
    const Part* part = nullptr;
    for (const Part& p : kParts) {
        if (name == p.name)
            part = &p;
    }
    if (part == nullptr)
        entry.At("chip").Fail("not a MAX1617-class part");
    const auto undefined = static_cast<uint8_t>(entry.IntegerOr("undefined_reads", 0xFF, 0, 0xFF));
    Max1617Class& chip =
        m.Own(std::make_unique<Max1617Class>(*part, undefined), ReadDeviceId(m, entry));
    if (entry.Has("registers")) {
        ReadRegisterObject(entry.At("registers"), 0xFF, 0xFF, name, [&](unsigned r, unsigned v) {
            return chip.SetRegister(static_cast<uint16_t>(r), static_cast<uint8_t>(v));
        });
    }
    ApplyInputs(entry, chip, name, chip.InputNames().c_str());
    m.smbus.Attach(static_cast<uint8_t>(at.where), &chip);
}

}  // namespace kelvora::sim
