#pragma once
#include <string>
#include <string_view>

#include "platform/channel_source.h"

namespace kelvora::test {

// A source with two temperatures (the board and the CPU) and one fan, no voltages,
// no chip behind it: the test sets what the next cycle reads.
class FakeChannelSource final : public ChannelSource {
  public:
    bool Has(ChannelKind kind, int channel) const override {
        switch (kind) {
            case ChannelKind::Temp:
                return channel == 0 || channel == 1;
            case ChannelKind::Fan:
                return channel == 0;
            case ChannelKind::Volt:
                break;
        }
        return false;
    }
    std::string_view Label(ChannelKind kind, int channel) const override {
        if (kind == ChannelKind::Temp && channel == 1)
            return "Tdie";
        return Has(kind, channel) ? "input" : "";
    }
    // The inputs of one device "fake-virtual-0": temp1, temp2 and fan1.
    std::string_view InputName(ChannelKind kind, int channel) const override {
        if (!Has(kind, channel))
            return "";
        if (kind == ChannelKind::Fan)
            return "fake-virtual-0/fan1";
        return channel == 0 ? "fake-virtual-0/temp1" : "fake-virtual-0/temp2";
    }
    std::optional<double> Nominal(ChannelKind, int) const override { return std::nullopt; }
    bool Applies(SourceFeature) const override { return false; }
    std::string_view DeviceNames() const override { return deviceNames; }

    void StartCycle() override { ++cycles; }
    void ReadVoltsAndFans(ChannelValues& out) override { out.fan[0] = fanRpm; }
    void ReadTemps(ChannelValues& out) override {
        out.temp[0] = boardCelsius;
        out.temp[1] = cpuCelsius;
    }
    bool Kept() const override { return !refuse; }

    double boardCelsius = 30.0;
    double cpuCelsius = 45.0;
    int32_t fanRpm = 2400;
    bool refuse = false;      // the next cycles are not kept
    std::string deviceNames;  // as the Info page's Sensors field names them; none by default
    int cycles = 0;
};

}  // namespace kelvora::test
