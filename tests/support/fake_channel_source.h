#pragma once
#include <string>
#include <string_view>

#include "platform/channel_source.h"

namespace kelvora::test {

// A source with two temperatures (the board and the CPU) and one fan, no voltages
// unless asked, no chip behind it: the test sets what the next cycle reads, and may
// take its device away and bring it back.
class FakeChannelSource final : public ChannelSource {
  public:
    bool Has(ChannelKind kind, int channel) const override {
        return !(away && absentWhileAway) && HasInput(kind, channel);
    }
    bool HasInput(ChannelKind kind, int channel) const {
        switch (kind) {
            case ChannelKind::Temp:
                return channel == 0 || channel == 1;
            case ChannelKind::Fan:
                return channel == 0;
            case ChannelKind::Volt:
                return channel >= 0 && channel < volts;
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
    // While the device is away its channels are unread; a device that was not there at
    // start has no inputs either until it comes.
    bool Unread(ChannelKind kind, int channel) const override {
        return away && HasInput(kind, channel);
    }
    bool Applies(SourceFeature) const override { return false; }
    std::string_view DeviceNames() const override { return deviceNames; }

    void StartCycle() override { ++cycles; }
    // An away device reads nothing: what was handed over stays.
    void ReadVoltsAndFans(ChannelValues& out) override {
        if (away)
            return;
        out.fan[0] = fanRpm;
        for (int ch = 0; ch < volts; ++ch)
            out.volt[ch] = voltValue;
    }
    void ReadTemps(ChannelValues& out) override {
        if (away)
            return;
        out.temp[0] = boardCelsius;
        out.temp[1] = cpuCelsius;
    }
    bool Kept() const override { return !refuse && cycles > refusedTries; }

    double boardCelsius = 30.0;
    double cpuCelsius = 45.0;
    int32_t fanRpm = 2400;
    bool refuse = false;      // the next cycles are not kept
    int refusedTries = 0;     // the first this many tries (StartCycle) are not kept
    std::string deviceNames;  // as the Info page's Sensors field names them; none by default
    int volts = 0;            // voltage channels 0 to volts - 1, all reading voltValue
    double voltValue = 3.3;
    bool away = false;             // the device is gone: every channel unread
    bool absentWhileAway = false;  // and has no input (it was not there at start)
    int cycles = 0;
};

}  // namespace kelvora::test
