#include "monitor/speaker.h"

#include "hw/port_access.h"

namespace kelvora {

namespace {

constexpr uint16_t kTimerChannel2 = 0x42;
constexpr uint16_t kTimerControl = 0x43;
constexpr uint16_t kSystemControlB = 0x61;
constexpr uint32_t kTimerClockHz = 1193182;

}  // namespace

void SpeakerPrepare(System& s) {
    // Channel 2, low byte then high byte, mode 3 (square wave), binary counting.
    PortWrite8(s, kTimerControl, 0xB6);
}

void SpeakerTone(System& s, uint32_t frequency) {
    const uint32_t divisor = kTimerClockHz / frequency;
    PortWrite8(s, kTimerChannel2, static_cast<uint8_t>(divisor & 0xFF));
    PortWrite8(s, kTimerChannel2, static_cast<uint8_t>((divisor >> 8) & 0xFF));
    // Bit 0 opens the timer gate, bit 1 connects the timer output to the speaker.
    PortWrite8(s, kSystemControlB, PortRead8(s, kSystemControlB) | 0x03);
}

void SpeakerOff(System& s) {
    PortWrite8(s, kSystemControlB, PortRead8(s, kSystemControlB) & 0xFC);
}

}  // namespace kelvora
