#include <gtest/gtest.h>

#include <string>

#include "app/init_instance.h"
#include "logs/log_files.h"
#include "platform/single_instance.h"
#include "support/monitor_rig.h"
#include "support/sim_system.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

void SetDword(test::MemoryRegistry& r, const std::string& name, uint32_t v) {
    r.values[name] = {kRegDword,
                      {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                       static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)}};
    r.exists = true;
}

struct StartCase {
    const char* name;
    bool noSmbus;
    bool hostPresent;
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

// A PIIX4E with its SMBus host switched on, and no monitor chip.
constexpr const char* kPiix4Board = R"({"name": "piix4", "platform": "nt",
  "pci": [{"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
           "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}]})";

TEST_P(StartUp, BringsTheSystemUpAndRunsTheFirstCycleAtOnce) {
    const StartCase& c = GetParam();
    test::ScopedWorkDir dir;
    test::MonitorRig rig(kPiix4Board);
    SetDword(rig.registry, "Log1", 1);
    SetDword(rig.registry, "TempToolTip0", 1);
    rig.s.noSmbus = c.noSmbus;
    ASSERT_EQ(InitInstance(rig.s, rig.window, rig.loop, rig.frontEnd), 1);
    EXPECT_EQ(rig.s.smbusHost.present, c.hostPresent);
    EXPECT_TRUE(rig.loop.TimerRunning(kTimerMonitor));
    EXPECT_TRUE(rig.loop.TimerRunning(kTimerBlink));
    EXPECT_FALSE(rig.loop.TimerRunning(kTimerFanHold));
    EXPECT_EQ(rig.trace.Count("cycle timer"), 1);
    // The first cycle has written its history record and the tooltip already
    // holds values; the icon waits for the first tick.
    std::fflush(rig.s.logs.historyLog.get());
    const std::string history = test::ReadText(kHistoryLogName);
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 5);
    EXPECT_NE(std::string(rig.window.Tray().toolTip), "Kelvora");
    EXPECT_EQ(rig.frontEnd.redraws, 0);
    EXPECT_EQ(test::ReadText(kEventLogName), "Kelvora Event Log\n-----------------\n");
}

INSTANTIATE_TEST_SUITE_P(Words, StartUp,
                         ::testing::Values(StartCase{"WithSmbus", false, true},
                                           StartCase{"NoSmbus", true, false}),
                         test::CaseName());

// A notifier whose box lets another Clear command through while it is open, as the
// message loop of a real box does.
class ReenteringNotifier : public Notifier {
  public:
    bool MessageBox(const std::string& text, const std::string&, MessageIcon,
                    MessageButtons) override {
        shown.push_back(text);
        if (window != nullptr && shown.size() == 1)
            window->OnCommand(kCommandClearEvent);
        return true;
    }
    HiddenWindow* window = nullptr;
    std::vector<std::string> shown;
};

TEST(ClearCommands, ASecondClearWhileTheBoxIsOpenShowsNoSecondBox) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    ReenteringNotifier notifier;
    notifier.window = &rig.window;
    rig.s.platform.notifier = &notifier;
    rig.Start();
    rig.window.OnCommand(kCommandClearEvent);
    EXPECT_EQ(notifier.shown, std::vector<std::string>{"Clear Event Log?"});
    rig.window.OnCommand(kCommandClearEvent);  // the guard is down again afterwards
    EXPECT_EQ(notifier.shown.size(), 2u);
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

class HeldInstance : public SingleInstance {
  public:
    bool Acquire() override { return false; }
};

TEST(RegisterMainClass, ASecondInstanceEndsBeforePortAccessAndShowsNothing) {
    // A board without the port driver: port access would fail with a message.
    test::SimSystem sys(R"({"platform": "nt", "giveio": false})");
    HeldInstance held;
    sys->platform.instance = &held;
    EXPECT_EQ(RegisterMainClass(*sys), Registration::AnotherInstance);
    EXPECT_TRUE(sys.seams.notifier.shown.empty());
    sys->platform.instance = nullptr;
    EXPECT_EQ(RegisterMainClass(*sys), Registration::NoPortAccess);
    EXPECT_EQ(sys.seams.notifier.shown.size(), 1u);
}

}  // namespace
}  // namespace kelvora
