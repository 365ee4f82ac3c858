#pragma once
#include <cstdint>

namespace kelvora {

struct ChipProfile;
struct System;

// The chip's voltage slot that displayed voltage channel 0 to 8 shows: 2, 3 and 4
// for +3.3V, +5V and +12V, the profile's slot for the six others; -1 when the
// profile has none (or for a channel beyond 8).
int32_t SlotOfChannel(const ChipProfile& p, int channel);

// The converted voltage of that slot, in volts; ChannelAbsent when the channel has
// no slot.
double MappedVolt(const System& s, int channel);

}  // namespace kelvora
