#pragma once
#include <QTimer>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "platform/clock.h"
#include "platform/loop_window.h"
#include "platform/message_loop.h"
#include "platform/power.h"

class QSocketNotifier;

namespace kelvora {

// Drives the message loop from the Qt event loop, on the real clock: one precise
// timer stands for whichever of the window's timers is due next, the
// power seam's descriptor wakes it for suspend and resume, and every pass delivers
// the due timers, then the posted messages, exactly as the other drivers do. When
// the program quits, the Qt event loop ends with its exit code.
class QtLoopDriver {
  public:
    QtLoopDriver(MessageLoop& loop, LoopWindow& window, Clock& clock, Power* power);
    ~QtLoopDriver();
    QtLoopDriver(const QtLoopDriver&) = delete;
    QtLoopDriver& operator=(const QtLoopDriver&) = delete;

    // The first pass (the messages posted during start-up), once the Qt loop runs.
    void Start();
    // Takes the power notifications, the due timers and the posted messages now.
    void Pump();
    // A pass as soon as the Qt loop has finished the event in hand: what a view did
    // may have posted messages.
    void PumpSoon();
    // When `fd` becomes readable, `drain` empties it and the program ends through
    // the destroy sequence (the end signals).
    void EndOnReadable(int fd, std::function<void()> drain);
    // How many times the wait has been set afresh: once at the start and where the
    // timers change, not at every tick.
    int Arms() const { return arms_; }

  private:
    void TakePower();
    void TimedOut();
    void Arm();

    MessageLoop& loop_;
    LoopWindow& window_;
    Clock& clock_;
    Power* power_;
    QTimer timer_;
    std::unique_ptr<QSocketNotifier> powerNotifier_;
    std::unique_ptr<QSocketNotifier> endNotifier_;
    std::function<void()> drainEnd_;
    bool finished_ = false;
    int64_t armedFor_ = std::numeric_limits<int64_t>::max();  // when the timer runs out
    int arms_ = 0;
};

}  // namespace kelvora
