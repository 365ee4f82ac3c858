// The whole program on the kernel's sensors: a console-less monitor on a fake Ryzen
// desktop whose CPU temperature rises past its warning and critical limits shows the
// warning, writes the event log's entry and carries out the critical actions the user
// chose, as on a chip.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/hwmon_tree.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

// Only the CPU temperature (k10temp's Tdie) is mapped and checked, at the program's
// own limits (60 and 65 degrees); the event log is on; the critical actions are the
// user's program and a suspend.
std::string Registry(const std::string& program) {
    std::string text =
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
        "\"TempUnits\"=hex:43\n\"Log0\"=dword:00000001\n\"CriticalExec\"=dword:00000001\n"
        "\"SuspendCritical\"=dword:00000001\n\"CriticalExecPath\"=\"" +
        program + "\"\n";
    for (int n = 0; n < 9; ++n)
        text += "\"HwmonVolt" + std::to_string(n) + "\"=\"\"\n";
    for (int n = 0; n < 4; ++n)
        text += "\"HwmonTemp" + std::to_string(n) + "\"=\"" +
                (n == 1 ? "k10temp-pci-00c3/temp2" : "") + "\"\n";
    for (int n = 0; n < 3; ++n)
        text += "\"HwmonFan" + std::to_string(n) + "\"=\"\"\n";
    return text;
}

void SetCpuMillidegrees(const std::string& value) {
    const char* klass = std::getenv("KELVORA_HWMON_CLASS");
    ASSERT_NE(klass, nullptr);
    test::WriteText(std::string(klass) + "/hwmon1/temp2_input", value + "\n");
}

// The user's program must lie where no one else can replace it (the launcher refuses a
// program below /tmp): a directory of this namespace's own.
std::string ProgramDirectory() {
    const std::string dir = "/mnt";
    EXPECT_EQ(mount("kelvora-test", dir.c_str(), "tmpfs", 0, "mode=0755"), 0) << dir;
    return dir;
}

TEST(HwmonAlarm, ACpuThatRisesPastItsLimitsWarnsLogsAndActs) {
    KELVORA_IN_HWMON_TREE({"ryzen-desktop"});
    test::TempDir home, work;
    const std::string program = ProgramDirectory() + "/critical.sh";
    test::WriteText(program, "#!/bin/sh\necho ran >> '" + home.File("critical-ran") + "'\n");
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    test::WriteText(home.File("r.reg"), Registry(program));
    ASSERT_NO_FATAL_FAILURE(SetCpuMillidegrees("50000"));
    // No system bus behind the suspend: the request is made and goes nowhere.
    test::RunningKelvora monitor(
        {"--hwmon", "--ui", "none", "--trace", "--registry", home.File("r.reg")},
        {"HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(),
         "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + home.File("no-bus")},
        work.path());
    ASSERT_TRUE(monitor.WaitFor("cycle timer warningCount=0 criticalCount=0", 1, 30))
        << monitor.out << monitor.err;
    ASSERT_NO_FATAL_FAILURE(SetCpuMillidegrees("70000"));

    // From the second cycle over the limit: the warning actions and the log's entry.
    ASSERT_TRUE(monitor.WaitFor("warning action event entry", 1, 40)) << monitor.out;
    // The trace line comes just before the entry is written.
    std::string log;
    for (int waited = 0; waited < 100; ++waited) {
        log = test::ReadText(work.File("KelvoraEventLog.txt"));
        if (log.find("  Temp2 :  70.0") != std::string::npos)
            break;
        usleep(100000);
    }
    EXPECT_NE(log.find("  Temp2 :  70.0"), std::string::npos) << log;
    EXPECT_EQ(log.find("Temp1"), std::string::npos) << "only the CPU was over: " << log;
    // From the seventh: the critical actions, once, and their record.
    ASSERT_TRUE(monitor.WaitFor("critical action count=7 SuspendCritical=1", 1, 60)) << monitor.out;
    EXPECT_TRUE(monitor.WaitFor("power request suspend", 1, 20)) << monitor.out;
    EXPECT_EQ(test::RunningKelvora::Count(monitor.out, "program run \"" + program + "\""), 1)
        << monitor.out;
    // The program runs beside the monitor, which never waits for it.
    for (int waited = 0; waited < 200 && test::ReadText(home.File("critical-ran")).empty();
         ++waited)
        usleep(100000);
    EXPECT_EQ(monitor.SignalAndWait(SIGTERM, 10), 0) << monitor.err;
    const std::string ended = test::ReadText(work.File("KelvoraEventLog.txt"));
    EXPECT_NE(ended.find("  Critical Event, Program executed"), std::string::npos) << ended;
    EXPECT_NE(ended.find("System Suspended"), std::string::npos) << ended;
    EXPECT_EQ(test::ReadText(home.File("critical-ran")), "ran\n") << monitor.err;
    // The history log's header names the third voltage as the settings do: no chip
    // names its input.
    const std::string history = test::ReadText(work.File("KelvoraHistoryLog.txt"));
    EXPECT_NE(history.find("[Vccp1  Vccp2  +5VSB  +3.3V"), std::string::npos) << history;
}

}  // namespace
}  // namespace kelvora
