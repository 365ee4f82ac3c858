// The National PC87366 Super-I/O. Its configuration registers answer at the port
// pair without a key: SID 0xE9 at 0x20, SRID (revision) at 0x27, logical devices by
// 0x07. Three logical devices carry the monitor: 0x09 fan speed control and monitor
// (FSCM), 0x0D voltage level monitor (VLM) and 0x0E temperature sensor (TMS), each
// a 16-port block at its base. The VLM and TMS blocks show one channel at a time:
// offset 0x09 selects the channel and offsets 0x0A-0x0F are that channel's window
// (0x0B its reading).
#include <array>
#include <memory>
#include <nlohmann/json.hpp>

#include "sim/board_devices.h"
#include "sim/chips/board_values.h"
#include "sim/chips/other_chips.h"
#include "sim/chips/port_window.h"
#include "sim/chips/superio_config.h"

namespace kelvora::sim {

namespace {

constexpr uint8_t kFanDevice = 0x09, kVoltDevice = 0x0D, kTempDevice = 0x0E;
constexpr double kFanClock = 480000.0;
constexpr double kVref = 1.235;
constexpr unsigned kVoltChannels = 14;  // 0-10 voltages, 11-13 thermistors
constexpr unsigned kTempChannels = 3;   // two remote diodes and the local sensor
constexpr uint8_t kWindowFirst = 0x0A;  // offsets 0x0A-0x0F are per channel
constexpr uint8_t kReading = 0x0B;

// A VLM channel's reading as volts = count x perCount + offset, with the reference
// board's dividers on the channels a monitor reads and the bare pin elsewhere.
struct VoltScale {
    double perCount;
    double offset;
};
constexpr double kPin = kVref / 256.0;
const std::array<VoltScale, 11> kVoltScale = {{
    {kPin, 0},                          // 0
    {kVref * 0.018662109375, 0},        // 1: +5V
    {kVref * 0.018662109375, 0},        // 2: core
    {kVref * 0.011675781250000001, 0},  // 3: second core
    {kVref * 0.014929687500000002, 0},  // 4: +2.5V
    {kVref * 0.05837890625, 0},         // 5: +12V
    {kVref * -0.0555078125, 3.3},       // 6: -12V, against +3.3V
    {kVref * 0.018662109375, 0},        // 7: +3.3V
    {kPin, 0},                          // 8
    {kPin, 0},                          // 9
    {kVref * 0.018662109375, 0},        // 10: battery
}};

// A monitor block: 16 offsets, the lower ones (below 0x0A) plain, the upper ones a
// window on the channel selected at offset 0x09 (blocks without channels: plain).
struct Block {
    std::array<uint8_t, 16> plain{};
    std::array<std::array<uint8_t, 6>, kVoltChannels> channel{};
    unsigned channels = 0;

    uint8_t* At(uint8_t off) {
        if (channels == 0 || off < kWindowFirst)
            return &plain[off & 0x0F];
        const uint8_t ch = plain[0x09];
        return ch < channels ? &channel[ch][off - kWindowFirst] : nullptr;
    }
};

class Pc87366 : public ChipModel, public PortDevice {
  public:
    Pc87366(Machine& m, uint16_t port)
        : port_(port),
          fanWindow_(m.ports, *this, 16),
          voltWindow_(m.ports, *this, 16),
          tempWindow_(m.ports, *this, 16) {
        m.ports.Claim(port, static_cast<uint16_t>(port + 1), this);
        config_.SetGlobal(0x20, 0xE9);
        config_.SetGlobal(0x27, 0x01);
        volt_.channels = kVoltChannels;
        temp_.channels = kTempChannels;
        for (int i = 0; i < 3; ++i) {
            fan_.plain[8 + 3 * i] = 0x21;  // monitoring on, divisor 2, as the BIOS leaves it
            fan_.plain[7 + 3 * i] = 0xFF;  // no fan turning
            fan_.plain[6 + 3 * i] = 0xFF;  // threshold
        }
        for (auto& c : volt_.channel)
            c = {0x01, 0, 0xFF, 0x00, 0x7F, 0};
        for (unsigned c = 0; c < kTempChannels; ++c)
            temp_.channel[c] = {0x01, 0, 0x7F, 0xC9, 0x7F, 0};
    }

    SuperIoConfig& Config() { return config_; }

    void Follow() {
        fanWindow_.Place(config_.Active(kFanDevice), config_.Base(kFanDevice) & 0xFFF0);
        voltWindow_.Place(config_.Active(kVoltDevice), config_.Base(kVoltDevice) & 0xFFF0);
        tempWindow_.Place(config_.Active(kTempDevice), config_.Base(kTempDevice) & 0xFFF0);
    }

    uint8_t In8(uint16_t port) override {
        if (port == port_)
            return index_;
        if (port == port_ + 1)
            return config_.Read(index_);
        uint8_t* r = Locate(port);
        return r != nullptr ? *r : 0xFF;
    }

    void Out8(uint16_t port, uint8_t value) override {
        if (port == port_) {
            index_ = value;
        } else if (port == port_ + 1) {
            WriteConfig(value);
        } else if (fanWindow_.Decodes(port)) {
            WriteFan(static_cast<uint8_t>(fanWindow_.Offset(port)), value);
        } else if (Block* b = BlockAt(port)) {
            const uint8_t off = static_cast<uint8_t>(port & 0x0F);
            if (off == kReading)
                return;  // the reading is the converter's
            if (uint8_t* r = b->At(off))
                *r = value;
        }
    }

    bool SetInput(const std::string& name, double value) override {
        for (unsigned i = 0; i < kVoltScale.size(); ++i) {
            if (name == "in" + std::to_string(i)) {
                const VoltScale& s = kVoltScale[i];
                volt_.channel[i][1] =
                    static_cast<uint8_t>(RoundClamp((value - s.offset) / s.perCount, 0, 255));
                return true;
            }
        }
        for (unsigned i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            if (name == "temp" + n) {
                temp_.channel[i][1] = static_cast<uint8_t>(RoundClamp(value, -128, 127));
                return true;
            }
            if (name == "thermistor" + n) {
                // The reference thermistor network reads one count per degree, as
                // the readout takes these channels.
                volt_.channel[11 + i][1] = static_cast<uint8_t>(RoundClamp(value, -128, 127));
                return true;
            }
            if (name == "fan" + n) {
                rpm_[i] = value;
                UpdateFans();
                return true;
            }
        }
        return false;
    }

    std::optional<InputSpan> Showable(const std::string& name) const override {
        for (unsigned i = 0; i < kVoltScale.size(); ++i) {
            if (name == "in" + std::to_string(i))
                return CountSpan(kVoltScale[i].offset, kVoltScale[i].perCount);
        }
        for (unsigned i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            if (name == "temp" + n || name == "thermistor" + n)
                return kByteDegrees;
            if (name == "fan" + n)
                return FanSpan(kFanClock);
        }
        return std::nullopt;
    }

    // reg: 0x0rr configuration register rr; 0x1oo fan block offset oo; 0x2co and 0x3co
    // voltage and temperature block offset o, of channel c for offsets 0x0A-0x0F.
    bool SetRegister(uint16_t reg, uint8_t value) override {
        const unsigned kind = reg >> 8;
        if (kind == 0) {
            if (reg >= 0x30)
                return false;
            config_.SetGlobal(static_cast<uint8_t>(reg), value);
            return true;
        }
        if (kind == 1) {
            if ((reg & 0xFF) > 0x0F)
                return false;
            fan_.plain[reg & 0x0F] = value;
            const unsigned off = reg & 0x0F;
            if (off >= 7 && off <= 13 && (off - 7) % 3 == 0)
                rpm_[(off - 7) / 3] = -1;
            return true;
        }
        if (kind != 2 && kind != 3)
            return false;
        Block& b = kind == 2 ? volt_ : temp_;
        const unsigned ch = (reg >> 4) & 0x0F, off = reg & 0x0F;
        if (off < kWindowFirst) {
            if (ch != 0)
                return false;
            b.plain[off] = value;
            return true;
        }
        if (ch >= b.channels)
            return false;
        b.channel[ch][off - kWindowFirst] = value;
        return true;
    }

  private:
    Block* BlockAt(uint16_t port) {
        if (voltWindow_.Decodes(port))
            return &volt_;
        if (tempWindow_.Decodes(port))
            return &temp_;
        return nullptr;
    }

    uint8_t* Locate(uint16_t port) {
        if (fanWindow_.Decodes(port))
            return &fan_.plain[fanWindow_.Offset(port)];
        if (Block* b = BlockAt(port))
            return b->At(static_cast<uint8_t>(port & 0x0F));
        return nullptr;
    }

    void WriteConfig(uint8_t value) {
        if (index_ == 0x20 || index_ == 0x27)
            return;  // identification is read-only
        config_.Write(index_, value);
        if (index_ == 0x30 || index_ == 0x60 || index_ == 0x61)
            Follow();
    }

    void WriteFan(uint8_t off, uint8_t value) {
        if (off >= 7 && (off - 7) % 3 == 0)
            return;  // speed readings
        fan_.plain[off] = value;
        if (off >= 8 && (off - 8) % 3 == 0)
            UpdateFans();
    }

    void UpdateFans() {
        for (unsigned i = 0; i < 3; ++i) {
            if (rpm_[i] < 0)
                continue;
            const unsigned exp = (fan_.plain[8 + 3 * i] >> 5) & 3;
            fan_.plain[7 + 3 * i] = FanCount(rpm_[i], kFanClock, 1u << exp);
        }
    }

    uint16_t port_;
    uint8_t index_ = 0;
    SuperIoConfig config_;
    Block fan_, volt_, temp_;
    PortWindow fanWindow_, voltWindow_, tempWindow_;
    double rpm_[3] = {-1, -1, -1};
};

constexpr const char* kInputs =
    "in0 to in10, thermistor1 to thermistor3, temp1 to temp3, fan1 to fan3";

void ReadBlock(Pc87366& chip, const BoardNode& node, unsigned kind, uint8_t device,
               uint16_t fallbackBase, bool hasChannels) {
    uint16_t base = fallbackBase;
    node.Only(hasChannels
                  ? std::initializer_list<const char*>{"base", "active", "registers", "channels"}
                  : std::initializer_list<const char*>{"base", "active", "registers"});
    if (node.Has("base")) {
        base = node.At("base").U16();
        if (base & 0x0F)
            node.At("base").Fail("a block base is a multiple of 16");
    }
    chip.Config().Configure(device, base, node.BoolOr("active", true) && base != 0);
    const unsigned plainLast = hasChannels ? kWindowFirst - 1 : 0x0F;
    if (node.Has("registers")) {
        ReadRegisterObject(node.At("registers"), plainLast, 0xFF, "PC87366 block",
                           [&](unsigned r, unsigned v) {
                               return chip.SetRegister(static_cast<uint16_t>(kind << 8 | r),
                                                       static_cast<uint8_t>(v));
                           });
    }
    if (!hasChannels || !node.Has("channels"))
        return;
    node.At("channels").ForEachMember([&](const std::string& key, const BoardNode& window) {
        int64_t ch = 0;
        if (!ParseIntegerText(key, ch) || ch < 0 || ch > 15)
            window.Fail("not a channel number");
        ReadRegisterObject(window, 0x0F, 0xFF, "PC87366 channel", [&](unsigned r, unsigned v) {
            return r >= kWindowFirst &&
                   chip.SetRegister(static_cast<uint16_t>(kind << 8 | ch << 4 | r),
                                    static_cast<uint8_t>(v));
        });
    });
}

}  // namespace

void BuildPc87366(Machine& m, const BoardNode& entry, const ChipPlacement& at) {
    entry.Only({"port", "chip", "id", "config", "blocks", "inputs"});
    Pc87366& chip = m.Own(std::make_unique<Pc87366>(m, at.where), ReadDeviceId(m, entry));
    // Defaults: what the chip measures on a typical board, blocks where a BIOS puts them.
    const std::pair<const char*, double> typical[] = {
        {"in1", 5.0},   {"in2", 2.0},        {"in3", 1.5},        {"in4", 2.5},       {"in5", 12.0},
        {"in6", -12.0}, {"in7", 3.3},        {"in10", 3.0},       {"temp1", 40},      {"temp2", 35},
        {"temp3", 30},  {"thermistor1", 40}, {"thermistor2", 35}, {"thermistor3", 30}};
    for (const auto& [name, value] : typical)
        chip.SetInput(name, value);
    static const nlohmann::json kEmpty = nlohmann::json::object();
    struct BlockKey {
        const char* key;
        unsigned kind;
        uint8_t device;
        uint16_t base;
        bool channels;
    };
    const BlockKey blocks[] = {{"fan", 1, kFanDevice, 0x0680, false},
                               {"voltage", 2, kVoltDevice, 0x06A0, true},
                               {"temperature", 3, kTempDevice, 0x06C0, true}};
    if (entry.Has("blocks"))
        entry.At("blocks").Only({"fan", "voltage", "temperature"});
    for (const BlockKey& b : blocks) {
        const bool given = entry.Has("blocks") && entry.At("blocks").Has(b.key);
        const BoardNode node = given ? entry.At("blocks").At(b.key)
                                     : BoardNode(kEmpty, "", std::string("/blocks/") + b.key);
        ReadBlock(chip, node, b.kind, b.device, b.base, b.channels);
    }
    if (entry.Has("config")) {
        ReadRegisterObject(entry.At("config"), 0x2F, 0xFF, "PC87366", [&](unsigned r, unsigned v) {
            return r != 0x07 && chip.SetRegister(static_cast<uint16_t>(r), static_cast<uint8_t>(v));
        });
    }
    ApplyInputs(entry, chip, "PC87366", kInputs);
    chip.Follow();
}

}  // namespace kelvora::sim
