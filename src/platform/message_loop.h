#pragma once
#include <cstdint>

#include "platform/power.h"

namespace kelvora {

// A message posted to the hidden window, or a command posted to the main window.
struct Message {
    enum class Kind { Command, Power, MainWindowCommand };
    Kind kind = Kind::Command;
    int command = 0;
    PowerEvent power = PowerEvent::None;
};

// A window's timers and its queue of posted messages, as window timers and posted
// messages behave, independent of what drives time. A driver asks for the next due
// time, moves its clock there and lets the window (a LoopWindow) take the due
// timers and messages. Nothing here allocates.
class MessageLoop {
  public:
    // Timer ids run from 1 to kMaxTimerId.
    static constexpr int kMaxTimerId = 3;

    void SetTimer(int id, int64_t periodMs, int64_t nowMs);
    void KillTimer(int id);
    bool TimerRunning(int id) const;
    // When a running timer fires next.
    int64_t DueOf(int id) const { return timers_[id].due; }
    void KillAllTimers();

    // The earliest due time of a running timer; INT64_MAX when none runs.
    int64_t NextDue() const;
    // The running timer due at or before `nowMs` that is due first (lowest id among
    // equals), re-armed for its next period. False when none is due.
    [[nodiscard]] bool TakeDueTimer(int64_t nowMs, int& id);

    // False when the queue is full (the message is dropped).
    bool Post(const Message& m);
    [[nodiscard]] bool TakeMessage(Message& m);

    void Quit(int exitCode);
    bool Quitting() const { return quitting_; }
    int ExitCode() const { return exitCode_; }

  private:
    struct Timer {
        bool running = false;
        int64_t period = 0;
        int64_t due = 0;
    };
    static constexpr int kQueueSize = 32;
    Timer timers_[kMaxTimerId + 1];
    Message queue_[kQueueSize];
    int head_ = 0;
    int count_ = 0;
    bool quitting_ = false;
    int exitCode_ = 0;
};

}  // namespace kelvora
