/*
 * Keeps timers as absolute due times and messages in a fixed ring, with every clock reading passed
 * in by the caller. Nothing here waits or calls back: methods only change stored state, which the
 * driver polls.
 */
#include "platform/message_loop.h"

#include <limits>

namespace kelvora {

void MessageLoop::SetTimer(int id, int64_t periodMs, int64_t nowMs) {
    // Setting a running id again restarts its full period. The id indexes the array unchecked.
    timers_[id] = Timer{true, periodMs, nowMs + periodMs};
}

void MessageLoop::KillTimer(int id) {
    timers_[id].running = false;
}

bool MessageLoop::TimerRunning(int id) const {
    return timers_[id].running;
}

void MessageLoop::KillAllTimers() {
    for (Timer& t : timers_)
        t.running = false;
}

int64_t MessageLoop::NextDue() const {
    int64_t next = std::numeric_limits<int64_t>::max();
    for (const Timer& t : timers_) {
        if (t.running && t.due < next)
            next = t.due;
    }
    return next;
}

bool MessageLoop::TakeDueTimer(int64_t nowMs, int& id) {
    int best = -1;
    for (int i = 1; i <= kMaxTimerId; ++i) {
        const Timer& t = timers_[i];
        if (t.running && t.due <= nowMs && (best < 0 || t.due < timers_[best].due))
            best = i;
    }
    if (best < 0)
        return false;
    Timer& t = timers_[best];
    // A timer that fell behind (a busy or stopped clock) fires once, not once per
    // missed period, as window timers do.
    t.due += t.period;
    // With period 1000 and due 5000, a call at 5400 gives 6000, keeping the rhythm; at 7300 it
    // gives 8300, a new rhythm.
    if (t.due <= nowMs)
        t.due = nowMs + t.period;
    id = best;
    return true;
}

bool MessageLoop::Post(const Message& m) {
    if (count_ == kQueueSize)
        return false;
    // Wraps past the end: head 30 with 5 queued writes slot 3.
    queue_[(head_ + count_) % kQueueSize] = m;
    ++count_;
    return true;
}

bool MessageLoop::TakeMessage(Message& m) {
    if (count_ == 0)
        return false;
    m = queue_[head_];
    head_ = (head_ + 1) % kQueueSize;
    --count_;
    return true;
}

void MessageLoop::Quit(int exitCode) {
    // Queued messages stay takeable.
    quitting_ = true;
    exitCode_ = exitCode;
}

}  // namespace kelvora
