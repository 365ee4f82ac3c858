#pragma once
#include <cstdint>

namespace kelvora {

struct System;

// The PC speaker: channel 2 of the interval timer (ports 0x42, 0x43) and the gate
// and speaker-data bits of port 0x61.
void SpeakerPrepare(System& s);
// `frequency` must be 19 Hz or more, so that the divisor fits in 16 bits.
void SpeakerTone(System& s, uint32_t frequency);
void SpeakerOff(System& s);

}  // namespace kelvora
