// The logs are tables that other programs read: their numbers are written with a
// decimal point whatever the locale of the process (the desktop front end's Qt takes
// the user's whole locale from the environment).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "logs/log_files.h"
#include "logs/log_text.h"
#include "sim/virtual_clock.h"
#include "support/comma_locale.h"
#include "support/sim_system.h"
#include "support/temp_dir.h"
#include "support/work_dir.h"

namespace kelvora {
namespace {

// What PutFixed writes, as a string.
std::string Fixed(double value, int width, int decimals) {
    // The memory stream sets text and size only on a flush or close, so both are read after
    // fclose. The buffer then belongs to the caller, who frees it once the string holds a copy.
    char* text = nullptr;
    size_t size = 0;
    std::FILE* f = ::open_memstream(&text, &size);
    PutFixed(f, value, width, decimals);
    std::fclose(f);
    std::string written(text, size);
    std::free(text);
    return written;
}

// The reference for Fixed. The longest text here is the large negative double with three decimals:
// a sign, 309 digits, the point and 3 digits, 314 characters, which fits in 400.
std::string Printf(double value, int width, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return text;
}

// Among the values are exact ties (0.125 at two decimals gives 0.12), a negative that rounds to
// zero but keeps its sign (-0.04 at one decimal gives -0.0), the ends of the double range, and
// infinities and NaN, which have no decimals.
TEST(LogNumbers, WrittenAsPrintfWritesThemInTheCLocale) {
    const double values[] = {0.0,
                             -0.0,
                             1.65,
                             2.675,
                             0.125,
                             0.05,
                             -0.04,
                             -10.25,
                             12.1,
                             999.995,
                             123456.789,
                             1e21,
                             -1.7976931348623157e308,
                             5e-324,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    // Width, then decimals: {0, 0} has no padding and no point, and {1, 3} is narrower than any
    // finite number it prints.
    const int formats[][2] = {{6, 2}, {5, 1}, {0, 0}, {1, 3}};
    for (double v : values) {
        for (const auto& f : formats) {
            EXPECT_EQ(Fixed(v, f[0], f[1]), Printf(v, f[0], f[1]))
                << v << " as %" << f[0] << "." << f[1] << "f";
        }
    }
}

// The event entry and the history records of the files the C locale gives, written
// while the process's locale is German.
TEST(LogNumbers, UnderACommaLocaleTheLogsKeepTheirDecimalPoints) {
    const test::CommaLocale locale;
    REQUIRE_COMMA_LOCALE(locale);
    test::ScopedWorkDir dir;
    test::SimSystem sys("{}");
    sim::VirtualClock clock{LocalTime{2001, 1, 1, 0, 0, 0}};
    sys->platform.clock = &clock;
    System& s = *sys;
    Settings& st = s.settings;
    std::strcpy(st.VoltLabel1, "Vtt");
    st.TempUnits = 'C';
    st.Log[1] = 1;
    st.LogInterval = 0;
    st.LogIntervalSec = 2;
    const double volt[9] = {1.5, 2.5, 2.49, 3.3, 5.02, 12.1, -5.0, -12.2, 3.05};
    const double temp[4] = {40.0, 35.5, 0.0, -10.25};
    const int32_t fan[3] = {4500, 0, 12000};
    std::copy(volt, volt + 9, s.readings.volt);
    std::copy(temp, temp + 4, s.readings.temp);
    std::copy(fan, fan + 3, s.readings.fan);
    // Of all the readings set above, the event entry below lists just these two flagged ones.
    s.alarm.tempInWarning[0] = true;
    s.alarm.voltInWarning[1] = true;

    ASSERT_TRUE(locale.Enter());
    // Shows that the comma locale is really in force; otherwise the log comparisons would pass
    // without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 70.0);
    const std::string german = probe;
    ArmHistoryLog(s);
    OpenHistoryLog(s, 0);
    OpenEventLog(s, 0);
    for (int cycle = 0; cycle < 5; ++cycle) {
        // Milliseconds from the clock's start: 0, 5, 10, 15 and 20 s. The event entry written
        // after the loop is therefore stamped 00:00:20.
        clock.AdvanceTo(cycle * 5000);
        // The last two cycles run in Fahrenheit, as does the event entry: 40.0 * 9 / 5 + 32 =
        // 104.0.
        if (cycle == 3)
            st.TempUnits = 'F';
        WriteHistoryRecord(s);
    }
    WriteEventEntry(s);
    test::CommaLocale::Leave();

    EXPECT_EQ(german, "70,0") << "the locale's own numbers have a comma";
    EXPECT_EQ(test::ReadText(kHistoryLogName),
              test::ReadText(KELVORA_TEST_DIR "/fixtures/logs/history_three_records.txt"));
    // C2 B0 is the degree sign in UTF-8. The literal is split before the F because a hex escape
    // takes every hex digit that follows it.
    EXPECT_EQ(test::ReadText(kEventLogName),
              "Kelvora Event Log\n-----------------\n"
              "2001-01-01 00:00:20\n"
              "  Vtt   :   2.50V\n"
              "  Temp1 : 104.0\xC2\xB0"
              "F\n"
              "\n");
}

}  // namespace
}  // namespace kelvora
