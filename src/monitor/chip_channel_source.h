#pragma once

#include "platform/channel_source.h"

namespace kelvora {

struct System;

// The channels of the board's monitor chip, as detection found it: the sensor types
// and fan divisors the settings choose are written before each read, the chip's
// registers read and converted (sensors/readout.cpp), the voltage slots mapped to the
// nine channels with the board's divider, the temperatures taken from the sources the
// settings name (the chip, an LM75 or MAX1617 on the SMBus, a board formula).
class ChipChannelSource final : public ChannelSource {
  public:
    explicit ChipChannelSource(System& s) : s_(s) {}

    [[nodiscard]] bool Has(ChannelKind kind, int channel) const override;
    [[nodiscard]] std::string_view Label(ChannelKind kind, int channel) const override;
    [[nodiscard]] std::optional<double> Nominal(ChannelKind kind, int channel) const override;
    [[nodiscard]] bool Applies(SourceFeature feature) const override;

    void StartCycle() override;
    void ReadVoltsAndFans(ChannelValues& out) override;
    void ReadTemps(ChannelValues& out) override;
    [[nodiscard]] bool Kept() const override;

  private:
    System& s_;
};

}  // namespace kelvora
