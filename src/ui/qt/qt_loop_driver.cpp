#include "ui/qt/qt_loop_driver.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <limits>

namespace kelvora {

namespace {

// The longest single wait; a clock that jumps is looked at again after it.
constexpr int64_t kLongestWaitMs = 60000;

}  // namespace

QtLoopDriver::QtLoopDriver(MessageLoop& loop, LoopWindow& window, Clock& clock, Power* power)
    : loop_(loop), window_(window), clock_(clock), power_(power) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Pump(); });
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
    while (power_ != nullptr && !loop_.Quitting() && power_->PollEvent(e))
        window_.OnPower(e);
}

// The wait for the next due timer is armed before each delivery, so that a handler
// that waits in a loop of its own (a message box) still gets the timers meanwhile.
void QtLoopDriver::Pump() {
    if (!loop_.Quitting()) {
        Arm();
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

void QtLoopDriver::Arm() {
    const int64_t due = loop_.NextDue();
    if (due == std::numeric_limits<int64_t>::max()) {
        timer_.stop();
        return;
    }
    const int64_t wait = std::clamp<int64_t>(due - clock_.MonotonicMs(), 0, kLongestWaitMs);
    timer_.start(static_cast<int>(wait));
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
