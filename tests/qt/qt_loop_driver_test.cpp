// The Qt event loop as a driver of the message loop: the same timers, in the same
// order, with the posted messages after each, as the other drivers deliver them;
// power notifications and the end signals from their descriptors; the timers keep
// coming while a message box waits; the wait is not set afresh at every tick; and
// the Qt loop ends with the quit's code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/linux/linux_clock.h"
#include "platform/loop_window.h"
#include "platform/message_loop.h"
#include "platform/power.h"
#include "ui/qt/qt_loop_driver.h"
#include "ui/qt/qt_notifier.h"

namespace kelvora {
namespace {

// A clock the test sets; the driver waits in real time only for what it says.
class ManualClock : public Clock {
  public:
    int64_t MonotonicMs() override { return now; }
    LocalTime Now() override { return {}; }
    int64_t now = 0;
};

// A window that writes down what reaches it.
class RecordingWindow : public LoopWindow {
  public:
    explicit RecordingWindow(MessageLoop& loop) : loop_(loop) {}
    void OnTimer(int id) override {
        events.push_back("timer " + std::to_string(id));
        if (onTimer)
            onTimer(id);
    }
    void OnPower(PowerEvent e) override {
        events.push_back(e == PowerEvent::Suspend ? "suspend" : "resume");
    }
    void DispatchPosted() override {
        Message m;
        while (loop_.TakeMessage(m))
            events.push_back("command " + std::to_string(m.command));
    }
    void Destroy() override {
        events.push_back("destroy");
        loop_.Quit(0);
    }
    std::vector<std::string> events;
    std::function<void(int)> onTimer;

  private:
    MessageLoop& loop_;
};

// Power notifications behind a pipe, as the power seam's descriptor gives them.
class PipePower : public Power {
  public:
    PipePower() {
        if (pipe(fds_) != 0)
            fds_[0] = fds_[1] = -1;
    }
    ~PipePower() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    bool Suspend() override { return false; }
    void EnableShutdownPrivilege() override {}
    bool ForcedPowerOff() override { return false; }
    int EventFd() override { return fds_[0]; }
    bool PollEvent(PowerEvent& e) override {
        if (pending_.empty())
            return false;
        char byte = 0;
        (void)read(fds_[0], &byte, 1);
        e = pending_.front();
        pending_.pop_front();
        return true;
    }
    void Notify(PowerEvent e) {
        pending_.push_back(e);
        (void)write(fds_[1], "x", 1);
    }

  private:
    int fds_[2];
    std::deque<PowerEvent> pending_;
};

// Lets the Qt loop run until `done` holds (the limit only keeps a fault from
// hanging the suite).
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}

size_t Count(const std::vector<std::string>& events, const std::string& event) {
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
}

TEST(QtLoopDriver, DeliversTheDueTimersInOrderWithThePostedMessagesAfterEach) {
    ManualClock clock;
    MessageLoop loop;
    RecordingWindow window(loop);
    loop.SetTimer(1, 5000, 0);
    loop.SetTimer(2, 200, 0);
    loop.Post(Message{Message::Kind::Command, 40021});
    window.onTimer = [&](int id) { loop.Post(Message{Message::Kind::Command, 100 + id}); };
    QtLoopDriver driver(loop, window, clock, nullptr);
    driver.Start();
    ASSERT_TRUE(RunUntil([&] { return window.events.size() == 1; }));
    EXPECT_EQ(window.events.front(), "command 40021") << "what start-up posted comes first";
    // The clock jumps past both: timer 2, which fell behind, fires once, then timer 1.
    clock.now = 5000;
    ASSERT_TRUE(RunUntil([&] { return window.events.size() == 5; }));
    const std::vector<std::string> expected = {"command 40021", "timer 2", "command 102", "timer 1",
                                               "command 101"};
    EXPECT_EQ(window.events, expected);
    EXPECT_EQ(loop.DueOf(2), 5200);
    EXPECT_EQ(loop.DueOf(1), 10000);
    clock.now = 5200;
    ASSERT_TRUE(RunUntil([&] { return window.events.size() == 7; }));
    EXPECT_EQ(window.events[5], "timer 2");
}

// On the real clock a steady tick finds the timer already set for the next one: the
// wait is set afresh at most once a tick (where the due timers change), never at
// every step of a tick's delivery. Two timers, one a multiple of the other, as the
// tick and the monitor cycle are.
TEST(QtLoopDriver, SetsTheWaitAtMostOnceATick) {
    linux_platform::LinuxClock clock;
    MessageLoop loop;
    RecordingWindow window(loop);
    loop.SetTimer(2, 20, clock.MonotonicMs());
    loop.SetTimer(1, 100, clock.MonotonicMs());
    loop.Post(Message{Message::Kind::Command, 40021});
    size_t ticks = 0;
    window.onTimer = [&](int id) {
        ++ticks;
        loop.Post(Message{Message::Kind::Command, 100 + id});
    };
    QtLoopDriver driver(loop, window, clock, nullptr);
    driver.Start();
    ASSERT_TRUE(RunUntil([&] { return Count(window.events, "timer 2") >= 25; }));
    EXPECT_GE(Count(window.events, "timer 1"), 4u);
    EXPECT_EQ(Count(window.events, "command 102"), Count(window.events, "timer 2"));
    EXPECT_LE(static_cast<size_t>(driver.Arms()), ticks + 1) << ticks << " ticks";
}

TEST(QtLoopDriver, TheQtLoopEndsWithTheQuitsExitCode) {
    ManualClock clock;
    MessageLoop loop;
    RecordingWindow window(loop);
    loop.SetTimer(2, 200, 0);
    window.onTimer = [&](int) { loop.Quit(7); };
    QtLoopDriver driver(loop, window, clock, nullptr);
    driver.Start();
    clock.now = 200;
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(Count(window.events, "timer 2"), 1u);
}

TEST(QtLoopDriver, PowerNotificationsAndTheEndSignalsComeFromTheirDescriptors) {
    ManualClock clock;
    MessageLoop loop;
    RecordingWindow window(loop);
    PipePower power;
    int end[2];
    ASSERT_EQ(pipe(end), 0);
    QtLoopDriver driver(loop, window, clock, &power);
    int drained = 0;
    driver.EndOnReadable(end[0], [&] {
        char byte = 0;
        drained += static_cast<int>(read(end[0], &byte, 1));
    });
    driver.Start();
    power.Notify(PowerEvent::Suspend);
    ASSERT_TRUE(RunUntil([&] { return Count(window.events, "suspend") == 1; }));
    power.Notify(PowerEvent::Resume);
    ASSERT_TRUE(RunUntil([&] { return Count(window.events, "resume") == 1; }));
    ASSERT_EQ(write(end[1], "x", 1), 1);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(drained, 1);
    EXPECT_EQ(window.events.back(), "destroy");
    close(end[0]);
    close(end[1]);
}

// A message box opened by a timer's work waits in a loop of its own; the other
// timer keeps firing meanwhile, as it does beside a box of the hidden window.
TEST(QtLoopDriver, TimersKeepComingWhileAMessageBoxWaits) {
    ManualClock clock;
    MessageLoop loop;
    RecordingWindow window(loop);
    QtNotifier boxes;
    loop.SetTimer(1, 1000, 0);
    loop.SetTimer(2, 200, 0);
    size_t ticksWhileOpen = 0;
    bool asked = false;
    int answer = -1;
    window.onTimer = [&](int id) {
        if (id == 2 && boxes.OpenBoxes() > 0 && ++ticksWhileOpen == 3) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Kelvora");
            EXPECT_EQ(box->text(), "Clear Event Log?");
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            box->button(QMessageBox::Ok)->click();
        }
        if (id == 1 && !asked) {
            asked = true;
            answer = boxes.MessageBox("Clear Event Log?", "Kelvora", MessageIcon::Question,
                                      MessageButtons::OkCancel);
        }
    };
    QTimer clockHand;  // moves the clock on while the box waits
    QObject::connect(&clockHand, &QTimer::timeout, [&] { clock.now += 200; });
    QtLoopDriver driver(loop, window, clock, nullptr);
    driver.Start();
    clock.now = 1000;
    clockHand.start(5);
    ASSERT_TRUE(RunUntil([&] { return ticksWhileOpen == 3 && boxes.OpenBoxes() == 0; }));
    clockHand.stop();
    EXPECT_EQ(ticksWhileOpen, 3u);
    EXPECT_EQ(answer, 1) << "OK answers true";
}

}  // namespace
}  // namespace kelvora
