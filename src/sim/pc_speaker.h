#pragma once
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/event_trace.h"
#include "sim/port_space.h"

namespace kelvora::sim {

// A change of the speaker's sound: a tone of a frequency starts, or the speaker
// falls silent (frequency 0).
struct ToneChange {
    int64_t atMs = 0;  // monotonic time
    uint32_t frequency = 0;
};

// Channel 2 of the 8254 interval timer (ports 0x42 data, 0x43 control) and the
// system control port 0x61 (bit 0 gate of channel 2, bit 1 speaker data). The
// speaker sounds while both bits are set and channel 2 runs a square wave.
class PcSpeaker : public PortDevice {
  public:
    PcSpeaker(Clock& clock, EventTrace* trace) : clock_(clock), trace_(trace) {}

    void SetTrace(EventTrace* trace) { trace_ = trace; }

    uint8_t In8(uint16_t port) override;
    void Out8(uint16_t port, uint8_t value) override;

    // The frequency sounding now, 0 when silent.
    uint32_t Sounding() const { return sounding_; }
    // Every change since the start, when recording (tests); the trace sees them all.
    std::vector<ToneChange> changes;
    bool record = true;

  private:
    void Update();

    Clock& clock_;
    EventTrace* trace_;
    uint8_t control61_ = 0;
    uint8_t mode_ = 0;    // counter mode of channel 2
    uint8_t access_ = 0;  // 1 low byte, 2 high byte, 3 low then high
    bool lowNext_ = true;
    uint16_t reload_ = 0;
    bool loaded_ = false;
    uint32_t sounding_ = 0;
};

}  // namespace kelvora::sim
