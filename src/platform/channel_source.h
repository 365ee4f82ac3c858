#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvora {

// The sixteen channels the monitor shows, logs and tests: nine voltages, four
// temperatures, three fans, numbered as the settings number them.
enum class ChannelKind { Volt, Temp, Fan };
inline constexpr int kVoltChannelCount = 9;
inline constexpr int kTempChannelCount = 4;
inline constexpr int kFanChannelCount = 3;

// How many channels there are of a kind.
constexpr int ChannelCountOf(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Volt:
            return kVoltChannelCount;
        case ChannelKind::Temp:
            return kTempChannelCount;
        case ChannelKind::Fan:
            break;
    }
    return kFanChannelCount;
}

// One cycle's readings, in volts, degrees Celsius (before the user's offsets) and
// revolutions per minute. The monitor hands the voltages and fans over as they read
// before the cycle, the temperatures at 0 degrees; a source leaves untouched what it
// does not read.
struct ChannelValues {
    double volt[kVoltChannelCount] = {};
    double temp[kTempChannelCount] = {};
    int32_t fan[kFanChannelCount] = {};
};

// What only some sources have: the pages and reports ask before they show it.
enum class SourceFeature {
    FanDivisors,    // the fans' divisors can be read and chosen
    SensorTypes,    // a temperature input takes a diode or a thermistor
    BoardFormulas,  // board dividers and formula temperatures apply to its raw inputs
    ChipLines,      // a monitor chip with a name, revision, port or address to show
    SharedInput,    // voltage channels 1 and 7 read one input: only one of them is checked
    ChipRegisters,  // the channels are a board's chip and SMBus sensors, found and set up
                    // by probing ports at start (false: the source found its own inputs)
};

// Where the channels' readings come from: a monitor chip on this board, or any other
// provider of voltages, temperatures and fans. The monitor reads through this and
// never learns which source it is. A source knows which channels it has, what it
// calls them and what they should read; it reads one cycle when asked, without
// allocating (the monitor cycle runs every few seconds for as long as the program
// runs).
class ChannelSource {
  public:
    ChannelSource() = default;
    ChannelSource(const ChannelSource&) = delete;
    ChannelSource& operator=(const ChannelSource&) = delete;
    virtual ~ChannelSource() = default;

    // Whether the channel has an input behind it; an absent channel raises no alarm.
    [[nodiscard]] virtual bool Has(ChannelKind kind, int channel) const = 0;
    // The source's own name for the channel; empty when it has none (the program's
    // own names and the user's then stand).
    [[nodiscard]] virtual std::string_view Label(ChannelKind kind, int channel) const = 0;
    // What the channel should read, where the source knows it (a rail's own voltage,
    // the CPU's VID); none when the settings' nominal value holds.
    [[nodiscard]] virtual std::optional<double> Nominal(ChannelKind kind, int channel) const = 0;
    // Whether the channel's input cannot be read now although the settings count on it
    // (its device unplugged, its driver unloaded, not there yet): the channel then reads,
    // shows and tests as an absent channel does, and its settings wait unchanged for its
    // return. A chip's channels are always read.
    [[nodiscard]] virtual bool Unread(ChannelKind, int) const { return false; }
    [[nodiscard]] virtual bool Applies(SourceFeature feature) const = 0;
    // The devices the channels come from, as the Info page's Sensors field names them
    // ("nct6796-isa-0290, k10temp-pci-00c3"); empty for a chip, whose own lines say it.
    // A cycle may change them (a device gone or back): the view holds until the next.
    [[nodiscard]] virtual std::string_view DeviceNames() const { return {}; }
    // The input a channel reads, as "DEVICE/INPUT" ("k10temp-pci-00c3/temp1"), for a
    // source whose inputs have names; empty for a chip and for a channel it lacks.
    [[nodiscard]] virtual std::string_view InputName(ChannelKind, int) const { return {}; }

    // One cycle: StartCycle, ReadVoltsAndFans and ReadTemps (either may run alone, as
    // the one-shot report and the tests run them), then Kept. A cycle not kept (a bus
    // another program kept past its wait) leaves the channels as they were before it.
    virtual void StartCycle() = 0;
    virtual void ReadVoltsAndFans(ChannelValues& out) = 0;
    virtual void ReadTemps(ChannelValues& out) = 0;
    [[nodiscard]] virtual bool Kept() const = 0;
};

}  // namespace kelvora
