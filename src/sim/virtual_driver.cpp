/*
 * Runs the program by moving the clock to the next timer or timeline entry and then handling it.
 * Timers are due in awake time, while timeline entries and the run's end count sleep too, so
 * SleptMs converts between the two. AfterWork follows each step to settle posted messages, sleep
 * requests and power-off before the next one.
 */
#include "sim/virtual_driver.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "sim/chips/chip_model.h"

namespace kelvora::sim {

void VirtualDriver::AfterWork() {
    window_.DispatchPosted();
    // Work dispatched after a resume can ask for sleep again, so this repeats until no request is
    // left.
    while (!loop_.Quitting() && power_.TakeSleepRequest()) {
        Sleep();
        window_.DispatchPosted();
    }
    if (power_.poweredOff && !loop_.Quitting()) {
        TraceF(trace_, "machine powered off");
        loop_.Quit(0);
    }
}

void VirtualDriver::Sleep() {
    window_.OnPower(PowerEvent::Suspend);
    clock_.Sleep(static_cast<int64_t>(machine_.suspendSeconds) * 1000);
    window_.OnPower(PowerEvent::Resume);
}

void VirtualDriver::Apply(const TimelineEntry& e) {
    bool ok = true;
    switch (e.kind) {
        case TimelineEntry::Kind::Input:
            TraceF(trace_, "timeline %s input %s = %g", e.deviceId.c_str(), e.input.c_str(),
                   e.value);
            ok = e.device->SetInput(e.input, e.value);
            break;
        case TimelineEntry::Kind::Register:
            TraceF(trace_, "timeline %s register 0x%02X = 0x%02X", e.deviceId.c_str(), e.reg,
                   static_cast<unsigned>(e.value));
            ok = e.device->SetRegister(e.reg, static_cast<uint8_t>(e.value));
            break;
        case TimelineEntry::Kind::Suspend:
            Sleep();
            break;
        case TimelineEntry::Kind::Resume:
            // Only notifies, without moving the clock; Sleep sends its own Resume.
            window_.OnPower(PowerEvent::Resume);
            break;
    }
    if (!ok) {
        std::fprintf(stderr, "kelvora: board timeline at %lld s: chip \"%s\" has no %s\n",
                     static_cast<long long>(e.atMs / 1000), e.deviceId.c_str(),
                     e.kind == TimelineEntry::Kind::Input ? ("input \"" + e.input + "\"").c_str()
                                                          : "such register");
    }
}

bool VirtualDriver::RunUntil(int64_t elapsedMs) {
    constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
    const auto& timeline = machine_.timeline;
    AfterWork();
    while (!loop_.Quitting()) {
        const int64_t timerDue = loop_.NextDue();
        // A timer due at 5000 after 10 s of sleep falls at 15000 of the run. kNever is kept apart
        // because adding to it would overflow.
        const int64_t timerAt = timerDue == kNever ? kNever : timerDue + SleptMs();
        const int64_t entryAt = next_ < timeline.size() ? timeline[next_].atMs : kNever;
        const int64_t at = std::min(timerAt, entryAt);
        if (at > elapsedMs) {
            clock_.AdvanceTo(elapsedMs - SleptMs());
            return true;
        }
        // On a tie the entry goes first, so the timer sees its change. If a sleep ran past the
        // entry's moment, AdvanceTo gets an earlier time, ignores it, and the entry is applied at
        // once.
        if (entryAt <= timerAt) {
            clock_.AdvanceTo(entryAt - SleptMs());
            Apply(timeline[next_++]);
        } else {
            clock_.AdvanceTo(timerDue);
            int id = 0;
            while (!loop_.Quitting() && loop_.TakeDueTimer(clock_.MonotonicMs(), id)) {
                window_.OnTimer(id);
                AfterWork();
            }
        }
        AfterWork();
    }
    return false;
}

}  // namespace kelvora::sim
