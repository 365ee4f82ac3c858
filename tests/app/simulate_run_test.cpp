// The whole program on the virtual clock, as --simulate runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/board_loader.h"
#include "app/hidden_window.h"
#include "app/init_instance.h"
#include "logs/log_files.h"
#include "platform/linux/owned_log_opener.h"
#include "sim/board_file.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "support/memory_registry.h"
#include "support/work_dir.h"
#include "system.h"
#include "ui/front_end.h"

namespace kelvora {
namespace {

void SetDword(test::MemoryRegistry& r, const std::string& name, uint32_t v) {
    // The bytes are stored lowest first, as a registry DWORD is: 7 becomes 07 00 00 00, and
    // 0x01020304 becomes 04 03 02 01.
    r.values[name] = {kRegDword,
                      {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                       static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)}};
    // Set along with the value, so that a registry holding values does not still count as absent.
    r.exists = true;
}

// Counts newlines, so a last line without one is not included.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SimulatedRun, OneDayOfHistoryAtTheDefaultIntervalHasARecordEveryTenMinutes) {
    test::ScopedWorkDir dir;
    test::MemoryRegistry registry;
    SetDword(registry, "Log1", 1);
    SetDword(registry, "MotherboardType", 7);  // no preparation, but kept in the record
    sim::SimulatedMachine m(LoadBoard("demo"), LocalTime{2001, 1, 1, 0, 0, 0}, false);
    // The machine is given plain pointers, set before platform() is called. The registry and the
    // log opener are declared ahead of the System and therefore outlive it.
    m.seams.registry = &registry;
    linux_platform::OwnedLogOpener logs;
    m.seams.logs = &logs;
    System s(m.platform(nullptr));
    FrontEnd none;
    MessageLoop loop;
    HiddenWindow window(s, loop, none);
    ASSERT_EQ(InitInstance(s, window, loop, none), 1);
    ASSERT_EQ(s.settings.Log[1], 1);
    EXPECT_EQ(s.settings.MotherboardType, 7);
    // The interval is counted in cycles of five seconds: 120 of them make 600 seconds, the ten
    // minutes that the line count below is built on.
    ASSERT_EQ(s.settings.LogInterval * 12 + s.settings.LogIntervalSec, 120);
    sim::VirtualDriver driver(loop, window, *m.machine, m.clock, m.power, nullptr);
    ASSERT_TRUE(driver.RunUntil(86400LL * 1000));
    // The history log is still open, and without the flush its last records could sit in the
    // buffer and be missing from the text read next.
    std::fflush(s.logs.historyLog.get());
    const std::string text = test::ReadText(kHistoryLogName);
    // The header's four lines, the record of the first cycle, then one per 120 cycles.
    EXPECT_EQ(Lines(text), 4 + 1 + 86400 / 600);
    // 86400 / 600 gives 144 records after the first, 149 lines in all. The last falls exactly on
    // the limit given to RunUntil, so work due at that moment is still done, and nothing is logged
    // a cycle later.
    EXPECT_NE(text.find("\n2001-01-02 00:00:00 "), std::string::npos);
    EXPECT_EQ(text.find("2001-01-02 00:00:05"), std::string::npos);
}

TEST(SimulatedRun, TheProgramShowsEscalationSuspendAndResumeOnTheAlarmDemoBoard) {
    test::ScopedWorkDir dir;
    // The start is ten seconds before the end of a leap day, so the trace must cross into 1 March
    // rather than 30 February. The file names are relative, which keeps the trace, the registry
    // and the logs in the test's own directory.
    const std::string command = std::string("LC_ALL=en_US.UTF-8 ") + KELVORA_BINARY +
                                " --board alarm-demo --simulate 60 --trace --registry ./r.reg"
                                " --start-time \"2004-02-29 23:59:50\" > trace.txt";
    // The result is a wait status, not an exit code; WEXITSTATUS has a meaning only once WIFEXITED
    // holds.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string trace = test::ReadText("trace.txt");
    // The first column is the local time, the second the running time, which stands still during
    // the suspend: from 00:00:20 to 00:00:40 it stays at +30.000. At the start 23:59:50 plus 30
    // seconds gives 00:00:20.
    for (const char* line : {
             "2004-02-29 23:59:50 +0.000 cycle timer warningCount=1 criticalCount=1\n",
             "2004-02-29 23:59:55 +5.000 warning action event entry\n",
             "2004-02-29 23:59:55 +5.000 speaker on 1000 Hz\n",
             "2004-03-01 00:00:20 +30.000 power request suspend\n",
             "2004-03-01 00:00:20 +30.000 suspend\n",
             "2004-03-01 00:00:40 +30.000 resume\n",
             "2004-03-01 00:00:45 +35.000 cycle timer warningCount=8 criticalCount=1\n",
             "2004-03-01 00:00:50 +40.000 fan hold ends\n",
         }) {
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
    // The degree sign is expected as the UTF-8 bytes C2 B0, hence the locale set in the command.
    const std::string events = test::ReadText(kEventLogName);
    EXPECT_NE(events.find("2004-03-01 00:00:20\n  Temp1 : 158.0\xC2\xB0"
                          "F\n\n  Critical Event, System Suspended\n\n"),
              std::string::npos);
    EXPECT_NE(test::ReadText("r.reg").find("REGEDIT4"), std::string::npos);
}

// A W83781D whose CPU fan stops at 60 s, runs again at 120 s, and stops again 5 s
// after a resume: that stop is held until timer 3 has ended the fan hold.
TEST(SimulatedRun, TheFanStallBoardShowsAStallAndTheHoldAfterAResume) {
    test::ScopedWorkDir dir;
    const std::string command = std::string("LC_ALL=en_US.UTF-8 ") + KELVORA_BINARY +
                                " --board fan-stall --simulate 230 --trace --registry ./r.reg"
                                " > trace.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string trace = test::ReadText("trace.txt");
    // Until the suspend both columns agree, as in 00:02:00 and +120.000; the resume at 00:03:30
    // shows +180.000, so 30 seconds asleep are not counted. The fan drops to 0 at +185, the cycle
    // at +190 still reports no warning, the hold ends at that same moment, and the cycle at +195
    // reports the stall.
    for (const char* line : {
             "00:00:55 +55.000 cycle timer warningCount=0 criticalCount=0\n",
             "00:01:00 +60.000 cycle timer warningCount=1 criticalCount=1\n",
             "00:02:00 +120.000 cycle timer warningCount=0 criticalCount=0\n",
             "00:03:30 +180.000 resume\n",
             "00:03:35 +185.000 timeline mon input fan1 = 0\n",
             "00:03:40 +190.000 cycle timer warningCount=0 criticalCount=0\n",
             "00:03:40 +190.000 fan hold ends\n",
             "00:03:45 +195.000 cycle timer warningCount=1 criticalCount=1\n",
         }) {
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
    EXPECT_NE(test::ReadText(kEventLogName).find("  Fan1  :    0RPM\n"), std::string::npos);
}

TEST(SimulatedRun, BadCommandLinesEndWithCodeTwoAndAReason) {
    test::ScopedWorkDir dir;
    // The words pass through a shell, so the date and time need quotes to stay one argument.
    for (const char* args : {"--simulate ten", "--start-time \"2001-02-29 00:00:00\" --simulate 1",
                             "--ui fancy", "--board nosuchboard --simulate 1"}) {
        // err.txt is overwritten on each round, so the reason found below belongs to the current
        // case.
        const std::string command = std::string("LC_ALL=en_US.UTF-8 ") + KELVORA_BINARY + " " +
                                    args + " 2> err.txt > /dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
        EXPECT_NE(test::ReadText("err.txt").find("kelvora: "), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace kelvora
