/*
 * Follows port writes to work out which tone the speaker makes. Out8 updates the gate bits,
 * counter mode or reload value, then Update derives the frequency and reports it only if it
 * changed. A control write must come before the count, since it sets how data bytes are taken.
 */
#include "sim/pc_speaker.h"

namespace kelvora::sim {

namespace {

constexpr uint32_t kTimerClockHz = 1193182;

}  // namespace

uint8_t PcSpeaker::In8(uint16_t port) {
    if (port == 0x61)
        return control61_;
    if (port == 0x42)
        return static_cast<uint8_t>(reload_ & 0xFF);
    return 0xFF;  // the control port cannot be read
}

void PcSpeaker::Out8(uint16_t port, uint8_t value) {
    if (port == 0x61) {
        control61_ = value;
    } else if (port == 0x43) {
        if ((value >> 6) != 2)
            return;  // another channel
        const uint8_t access = (value >> 4) & 3;
        if (access == 0)
            return;  // counter latch: no change of programming
        access_ = access;
        // For example, 0xB6 selects channel 2, low then high byte, mode 3.
        mode_ = (value >> 1) & 7;
        if (mode_ > 5)
            mode_ -= 4;  // modes 6 and 7 are modes 2 and 3
        lowNext_ = true;
        // The tone stops here until a complete count has been written.
        loaded_ = false;
    } else if (port == 0x42) {
        if (access_ == 1) {
            reload_ = static_cast<uint16_t>((reload_ & 0xFF00) | value);
            loaded_ = true;
        } else if (access_ == 2) {
            reload_ = static_cast<uint16_t>((reload_ & 0x00FF) | value << 8);
            loaded_ = true;
        } else if (access_ == 3 && lowNext_) {
            reload_ = static_cast<uint16_t>((reload_ & 0xFF00) | value);
            lowNext_ = false;
        } else if (access_ == 3) {
            reload_ = static_cast<uint16_t>((reload_ & 0x00FF) | value << 8);
            lowNext_ = true;
            loaded_ = true;
        }
    }
    Update();
}

void PcSpeaker::Update() {
    uint32_t now = 0;
    if ((control61_ & 0x03) == 0x03 && mode_ == 3 && loaded_) {
        // A count of 1193 gives 1000 Hz; 0 gives 18 Hz.
        now = kTimerClockHz / (reload_ == 0 ? 65536u : reload_);  // 0 counts 65536
    }
    // Rewriting the same settings adds no change and no trace line.
    if (now == sounding_)
        return;
    sounding_ = now;
    const int64_t at = clock_.MonotonicMs();
    if (record)
        changes.push_back(ToneChange{at, now});
    if (now != 0) {
        TraceF(trace_, "speaker on %u Hz", now);
    } else {
        TraceF(trace_, "speaker off");
    }
}

}  // namespace kelvora::sim
