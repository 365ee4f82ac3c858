#include "ui/qt/qt_loop_driver.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <limits>

namespace kelvora {

namespace {

// The longest single wait; a clock that jumps is looked at again after it.
constexpr int64_t kLongestWaitMs = 60000;

// No due time is set.
constexpr int64_t kNotSet = std::numeric_limits<int64_t>::max();

}  // namespace

QtLoopDriver::QtLoopDriver(MessageLoop& loop, LoopWindow& window, Clock& clock, Power* power)
    : loop_(loop), window_(window), clock_(clock), power_(power) {
    // Repeating: after each timeout Qt sets the next one a period after the last, as
    // the message loop moves a timer on, so a steady tick needs no new wait at all.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        TimedOut();
        Pump();
    });
    const int fd = power_ != nullptr ? power_->EventFd() : -1;
    if (fd >= 0) {
        powerNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(powerNotifier_.get(), &QSocketNotifier::activated, powerNotifier_.get(),
                         [this] { Pump(); });
    }
}

QtLoopDriver::~QtLoopDriver() = default;

void QtLoopDriver::Start() {
    PumpSoon();  // inside the Qt loop, so that a quit at once ends it
}

void QtLoopDriver::TakePower() {
    PowerEvent e = PowerEvent::None;
    while (power_ != nullptr && !loop_.Quitting() && power_->PollEvent(e)) {
        Arm();
        window_.OnPower(e);
    }
}

// The wait for the next due timer is in place before each delivery, so that a
// handler that waits in a loop of its own (a message box) still gets the timers
// meanwhile; it is set afresh only where a delivery moved the next due time.
void QtLoopDriver::Pump() {
    if (!loop_.Quitting()) {
        TakePower();
        int id = 0;
        while (!loop_.Quitting() && loop_.TakeDueTimer(clock_.MonotonicMs(), id)) {
            Arm();
            window_.OnTimer(id);
            window_.DispatchPosted();
        }
        if (!loop_.Quitting()) {
            Arm();
            window_.DispatchPosted();
        }
    }
    if (loop_.Quitting()) {
        timer_.stop();
        armedFor_ = kNotSet;
        if (!finished_) {
            finished_ = true;
            QCoreApplication::exit(loop_.ExitCode());
        }
        return;
    }
    Arm();
}

void QtLoopDriver::PumpSoon() {
    QMetaObject::invokeMethod(
        &timer_, [this] { Pump(); }, Qt::QueuedConnection);
}

// Qt sets a repeating precise timer that ran out to run out an interval after the
// time it was set for, or an interval from now when that time has already passed;
// only in the first case is the time it runs out next known here.
void QtLoopDriver::TimedOut() {
    armedFor_ += timer_.interval();
    if (armedFor_ <= clock_.MonotonicMs())
        armedFor_ = kNotSet;
}

void QtLoopDriver::Arm() {
    const int64_t due = loop_.NextDue();
    if (due == kNotSet) {
        timer_.stop();
        armedFor_ = kNotSet;
        return;
    }
    if (timer_.isActive() && armedFor_ == due)
        return;  // the timer runs out then already
    const int64_t now = clock_.MonotonicMs();
    const int64_t wait = std::clamp<int64_t>(due - now, 0, kLongestWaitMs);
    timer_.start(static_cast<int>(wait));
    armedFor_ = wait < kLongestWaitMs ? due : now + wait;
    ++arms_;
}

void QtLoopDriver::EndOnReadable(int fd, std::function<void()> drain) {
    if (fd < 0)
        return;
    drainEnd_ = std::move(drain);
    endNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(endNotifier_.get(), &QSocketNotifier::activated, endNotifier_.get(), [this] {
        if (drainEnd_)
            drainEnd_();
        if (!loop_.Quitting())
            window_.Destroy();
        Pump();
    });
}

}  // namespace kelvora
