/*
 * Runs the event and history logs against real files in a scratch directory and compares the text
 * that lands there. The direct tests fill in readings and alarm flags, open a log and write an
 * entry by hand. The others drive a whole monitor rig, where settings come first, then Start, then
 * cycles or window commands. Opening comes before writing, because it creates the file with its
 * header, appends to an old one, or switches that log off when the file cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "logs/log_files.h"
#include "sim/virtual_clock.h"
#include "support/monitor_rig.h"
#include "support/sim_system.h"
#include "support/test_names.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

std::string Fixture(const char* name) {
    return test::ReadText(std::string(KELVORA_TEST_DIR "/fixtures/logs/") + name);
}

// The warning flags pick the lines, not the values: the label \"+5Vsb\" is set but absent from the
// entry, since its channel has no flag. Temperature and fan names count from one, so temp[1] is
// Temp2 and fan[2] is Fan3.
TEST(EventLog, EntryListsVoltagesTemperaturesAndFansInChannelOrder) {
    test::ScopedWorkDir dir;
    test::SimSystem sys("{}");
    sim::VirtualClock clock{LocalTime{2003, 12, 31, 23, 59, 58}};
    sys->platform.clock = &clock;
    System& s = *sys;
    std::strcpy(s.settings.VoltLabel1, "Vtt");
    std::strcpy(s.settings.VoltLabel2, "+5Vsb");
    s.settings.TempUnits = 'F';
    s.readings.volt[1] = 1.2;
    s.readings.volt[5] = 13.1;
    s.readings.volt[6] = -4.3;
    s.readings.temp[1] = 40.0;
    s.readings.fan[2] = 1200;
    // Set out of order on purpose of the check: the entry must still list 1, 5, 6.
    s.alarm.voltInWarning[6] = s.alarm.voltInWarning[1] = s.alarm.voltInWarning[5] = true;
    s.alarm.tempInWarning[1] = true;
    s.alarm.fanInWarning[2] = true;
    OpenEventLog(s, 0);
    WriteEventEntry(s);
    // The reading of 40.0 is Celsius and is converted on writing: 40 * 9 / 5 + 32 = 104.0. The
    // literal is split before the F because F is a hex digit and would otherwise be taken into the
    // \\xB0 escape.
    EXPECT_EQ(test::ReadText(kEventLogName),
              "Kelvora Event Log\n-----------------\n"
              "2003-12-31 23:59:58\n"
              "  Vtt   :   1.20V\n"
              "  +12V  :  13.10V\n"
              "  -5V   :  -4.30V\n"
              "  Temp2 : 104.0\xC2\xB0"
              "F\n"
              "  Fan3  : 1200RPM\n"
              "\n");
}

// Labels are code page 1252 bytes; the logs are UTF-8 and pad by characters, as the
// 8-bit "%-6s" and "%-5s" would, so the columns stay where the headings are.
TEST(EventLog, CodePageLabelsAreWrittenAsUtf8InTheirColumns) {
    // The first label is three characters but six bytes in UTF-8 (two, one and three). Padded to
    // six characters it gets three blanks before the colon; padded by bytes it would get none and
    // the column would shift.
    struct LabelCase {
        const char* label;  // VoltLabel1 as stored
        const char* entryLine;
        const char* headerStart;
    } cases[] = {
        {"\xB5V\x80", "  \u00B5V\u20AC   :   1.20V\n",
         "[  Date  ] [ Time ] [Vccp1  \u00B5V\u20AC    +2.5V  +3.3V"},
        {"5V\xB0sb", "  5V\u00B0sb :   1.20V\n",
         "[  Date  ] [ Time ] [Vccp1  5V\u00B0sb  +2.5V  +3.3V"},
        {"Vtt", "  Vtt   :   1.20V\n", "[  Date  ] [ Time ] [Vccp1  Vtt    +2.5V  +3.3V"},
    };
    for (const LabelCase& c : cases) {
        test::ScopedWorkDir dir;
        test::SimSystem sys("{}");
        sim::VirtualClock clock{LocalTime{2001, 1, 1, 0, 0, 0}};
        sys->platform.clock = &clock;
        System& s = *sys;
        std::strcpy(s.settings.VoltLabel1, c.label);
        s.settings.TempUnits = 'C';
        s.readings.volt[1] = 1.2;
        s.alarm.voltInWarning[1] = true;
        OpenEventLog(s, 0);
        OpenHistoryLog(s, 0);
        WriteEventEntry(s);
        // Pushes the buffered header to the file before it is read back. The event log gets no
        // such flush, so its entry must be on disk when WriteEventEntry returns.
        std::fflush(s.logs.historyLog.get());
        const std::string event = test::ReadText(kEventLogName);
        // The leading newline ties the match to the start of a line, so the indent is checked too.
        EXPECT_NE(event.find(std::string("\n") + c.entryLine), std::string::npos) << event;
        const std::string history = test::ReadText(kHistoryLogName);
        EXPECT_NE(history.find(std::string("\n") + c.headerStart), std::string::npos) << history;
        EXPECT_NE(history.find("[    Temperature/\u00B0C   ]"), std::string::npos) << history;
    }
}

struct CriticalCase {
    const char* name;
    int32_t suspendCritical;
    int hotCycles;
    const char* fixture;
};

class CriticalLines : public ::testing::TestWithParam<CriticalCase> {};

// Nine hot cycles after a normal first one: warning entries from the second, the
// critical note from the seventh, appended straight after that cycle's entry.
TEST_P(CriticalLines, FollowTheWarningEntries) {
    const CriticalCase& c = GetParam();
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    // With the power-off refused, the run goes on after the critical action and the log can be
    // compared at the end.
    rig.m.power.refusePowerOff = true;
    Settings& st = rig.s.settings;
    st.Log[0] = 1;
    st.SuspendCritical = c.suspendCritical;
    st.CriticalExec = 1;
    std::strcpy(st.CriticalExecPath, "/opt/crit");
    rig.Start();
    for (int i = 0; i < c.hotCycles; ++i)
        rig.NextCycle(65);
    // The whole file is compared, so the header, the time stamps and the number of entries all
    // count.
    EXPECT_EQ(test::ReadText(kEventLogName), Fixture(c.fixture));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CriticalLines,
                         ::testing::Values(CriticalCase{"ShutdownRefused", 2, 8,
                                                        "event_critical_shutdown.txt"},
                                           CriticalCase{"OtherValueStillEndsTheEntry", -1, 9,
                                                        "event_critical_unknown_choice.txt"}),
                         test::CaseName());

TEST(EventLog, FirstStartCreatesBothFilesWithHeadersEvenWithLoggingOff) {
    test::ScopedWorkDir dir;
    test::SimSystem sys("{}");
    OpenEventLog(*sys, 0);
    OpenHistoryLog(*sys, 0);
    std::fflush(sys->logs.historyLog.get());
    EXPECT_EQ(test::ReadText(kEventLogName), "Kelvora Event Log\n-----------------\n");
    // rfind with position 0 only tests the beginning; the column headings that follow are left out
    // of this check.
    EXPECT_EQ(
        test::ReadText(kHistoryLogName).rfind("Kelvora History Log\n-------------------\n", 0), 0u);
}

// A file that already exists gets no second header. No channel is in warning here, so the entry is
// just its time and the closing empty line.
TEST(EventLog, RestartAppendsAfterTheOldEntries) {
    test::ScopedWorkDir dir;
    {
        std::FILE* f = std::fopen(kEventLogName, "w");
        std::fputs("old text\n", f);
        std::fclose(f);
    }
    test::SimSystem sys("{}");
    sim::VirtualClock clock{LocalTime{2001, 1, 1, 0, 0, 0}};
    sys->platform.clock = &clock;
    OpenEventLog(*sys, 0);
    WriteEventEntry(*sys);
    EXPECT_EQ(test::ReadText(kEventLogName), "old text\n2001-01-01 00:00:00\n\n");
}

TEST(EventLog, AFileThatCannotBeOpenedSwitchesItsLoggingOff) {
    test::ScopedWorkDir dir;
    std::filesystem::create_directory(kEventLogName);  // neither appendable nor creatable
    std::filesystem::create_directory(kHistoryLogName);
    test::SimSystem sys("{}");
    // Both logs are switched on first, so the zeros below can only come from the failed opens.
    sys->settings.Log[0] = sys->settings.Log[1] = 1;
    OpenEventLog(*sys, 0);
    OpenHistoryLog(*sys, 0);
    EXPECT_EQ(sys->settings.Log[0], 0);
    EXPECT_EQ(sys->settings.Log[1], 0);
    EXPECT_EQ(sys->logs.eventLog, nullptr);
    EXPECT_EQ(sys->logs.historyLog, nullptr);
    sys->settings.Log[0] = 1;  // switched on again: still no stream, the write does nothing
    WriteEventEntry(*sys);
    EXPECT_TRUE(std::filesystem::is_directory(kEventLogName));
}

TEST(EventLog, ClearingWhileAWarningLastsRestartsTheFileBeforeTheNextEntry) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.s.settings.Log[0] = 1;
    rig.Start();
    for (int i = 0; i < 3; ++i)
        rig.NextCycle(55);
    // The question and the clearing both happen inside this call, as the file is read right after
    // it.
    rig.window.OnCommand(kCommandClearEvent);  // the notifier answers OK
    EXPECT_EQ(test::ReadText(kEventLogName), "Kelvora Event Log\n-----------------\n");
    rig.NextCycle(55);
    // Four cycles of five seconds after the start give the stamp 00:00:20; the clearing does not
    // disturb the clock or the warning.
    EXPECT_EQ(test::ReadText(kEventLogName),
              "Kelvora Event Log\n-----------------\n2001-01-01 00:00:20\n  Temp1 :  55.0\xC2\xB0"
              "C\n\n");
    ASSERT_EQ(rig.m.seams.notifier.shown.size(), 1u);
    EXPECT_EQ(rig.m.seams.notifier.shown[0], "Kelvora: Clear Event Log?");
}

TEST(EventLog, ClearingTheHistoryWritesItsHeaderEvenWithTheLogOff) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.s.settings.Log[1] = 0;
    rig.Start();
    {
        // A second stream appends behind the program's back; closing it puts the junk on disk
        // before the clear command runs.
        std::FILE* f = std::fopen(kHistoryLogName, "a");
        std::fputs("junk\n", f);
        std::fclose(f);
    }
    rig.window.OnCommand(kCommandClearHistory);
    std::fflush(rig.s.logs.historyLog.get());
    const std::string text = test::ReadText(kHistoryLogName);
    // Four line ends are the header alone; a record would add another.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_EQ(text.find("junk"), std::string::npos);
}

TEST(EventLog, ViewHandsTheLogToTheLauncher) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    rig.Start();
    rig.window.OnCommand(kCommandViewEvent);
    rig.window.OnCommand(kCommandViewHistory);
    EXPECT_EQ(rig.m.launcher.views,
              (std::vector<std::string>{"KelvoraEventLog.txt", "KelvoraHistoryLog.txt"}));
}

}  // namespace
}  // namespace kelvora
