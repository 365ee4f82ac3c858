/*
 * Builds history logs as text, runs them through ParseHistoryLog and checks the result code, the
 * records, the unit they end up in, the voltage labels and the count of skipped lines. Header and
 * Record make well-formed pieces, so a case can put a damaged line or a second header between good
 * ones; the log with two units comes from a fixture file. One parameterized body serves the table
 * of cases, and two separate tests cover labels with UTF-8 characters and the channels that count
 * as absent.
 */
#include "ui/history_log_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

// The header as the program writes it, with the unit and the two labels given.
std::string Header(char unit, const std::string& label1 = "Vtt  ",
                   const std::string& alt = "+5Vsb ") {
    // Both labels come padded by the caller, label1 to five characters and alt to six, so that the
    // columns behind them stay where the rest of the line expects them. The degree sign is written
    // as two UTF-8 bytes.
    return std::string("Kelvora History Log\n-------------------\n") +
           "                    [                        Voltage/V                           "
           "] [    Temperature/\xC2\xB0" +
           unit + "   ] [   Fan/RPM  ]\n[  Date  ] [ Time ] [Vccp1  " + label1 + "  " + alt +
           " +3.3V   +5V   +12V    -5V   -12V   Vbat] [ 1     2     3     4 ] [ 1    2    3]\n";
}

// One record at that time with the four temperatures given.
std::string Record(const std::string& when, const std::string& temps) {
    // Nine voltages, then the temperatures as passed in, then three fans of which the second reads
    // 0. `temps` brings its own column padding, as in " 36.0  47.5  31.0   0.0".
    return when + "   1.50   2.50   5.02   3.30   5.02  12.10  -5.00 -12.20   3.05 " + temps +
           " 4500    0 3292\n";
}

// With `records` 0 the test stops before it looks at `unit`, `firstTemps` and `label1`, so those
// rows hold fillers there.
struct ParseCase {
    const char* name;
    std::string text;
    HistoryParse result;
    size_t records;
    char unit;
    int malformed;
    // Needs kHistoryTemps entries whenever `records` is not 0, because the test indexes it without
    // a size check.
    std::vector<double> firstTemps;  // the first record's four, in `unit`
    std::string label1;              // the second voltage's label
};

class HistoryLogParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HistoryLogParse, RecordsUnitsLabelsAndSkippedLines) {
    const ParseCase& c = GetParam();
    HistoryLogData data;
    // Fatal, like the next check, because the lines below read records[0] and would run past an
    // empty vector.
    ASSERT_EQ(ParseHistoryLog(c.text, data), c.result);
    ASSERT_EQ(data.records.size(), c.records);
    EXPECT_EQ(data.malformed, c.malformed);
    if (c.records == 0)
        return;
    EXPECT_EQ(data.unit, c.unit);
    EXPECT_EQ(data.labels[1], c.label1);
    EXPECT_EQ(data.labels[0], "Vccp1");
    EXPECT_EQ(data.labels[8], "Vbat");
    // The log holds one decimal, so a converted value can miss the exact one a little: 13.6 F
    // gives -10.22 C where the case expects -10.2, well inside 0.06.
    for (int i = 0; i < kHistoryTemps; ++i)
        EXPECT_NEAR(data.records[0].value[static_cast<size_t>(kHistoryFirstTemp + i)],
                    c.firstTemps[static_cast<size_t>(i)], 0.06)
            << i;
    // Neighbours may share a time, but none may go back. In ClearedAndRefilled the January 2
    // record stands first in the text and has to end up last.
    for (size_t i = 1; i < data.records.size(); ++i)
        EXPECT_LE(data.records[i - 1].seconds, data.records[i].seconds) << i;
}

// In MalformedLinesSkipped the four skipped lines are the word "garbage", a record cut off after
// two voltages, one with month 13 and one with the temperature "4x.5"; the records at 00:00 and
// 00:15 remain. Its blank second label is replaced by "Voltage 2". Where units are mixed, the
// records all come out in the last one used: -10.2 C under TwoUnits is expected as 13.64 F. A log
// with a header and no records is kEmpty, while text with another heading is kNotHistoryLog.
INSTANTIATE_TEST_SUITE_P(
    Logs, HistoryLogParse,
    ::testing::Values(
        ParseCase{"Plain",
                  Header('C') + Record("2001-01-01 00:00:00", " 36.0  47.5  31.0   0.0") +
                      Record("2001-01-01 00:10:00", " 36.5  48.0  31.0   0.0"),
                  HistoryParse::kRead,
                  2,
                  'C',
                  0,
                  {36.0, 47.5, 31.0, 0.0},
                  "Vtt"},
        // Cleared while a copy was taken, then filled again: a second header, in
        // Fahrenheit, with records before the earlier ones' time.
        ParseCase{"ClearedAndRefilled",
                  Header('C') + Record("2001-01-02 00:00:00", " 36.0  47.5  31.0   0.0") +
                      Header('F', "Aux  ") +
                      Record("2001-01-01 00:00:00", " 96.8 117.5  87.8  32.0") +
                      Record("2001-01-01 00:10:00", " 97.7 118.4  87.8  32.0"),
                  HistoryParse::kRead,
                  3,
                  'F',
                  0,
                  {96.8, 117.5, 87.8, 32.0},
                  "Aux"},
        // Written by the program with the unit changed to Fahrenheit before the third
        // record: the header still says Celsius.
        ParseCase{"TwoUnits",
                  test::ReadText(KELVORA_TEST_DIR "/fixtures/logs/history_three_records.txt"),
                  HistoryParse::kRead,
                  3,
                  'F',
                  0,
                  {104.0, 95.9, 32.0, 13.64},
                  "Vtt"},
        // Back from Fahrenheit to Celsius under a Fahrenheit header.
        ParseCase{"TwoUnitsBackToCelsius",
                  Header('F') + Record("2001-01-01 00:00:00", "104.0  95.9  32.0  13.6") +
                      Record("2001-01-01 00:10:00", " 40.0  35.5   0.0 -10.2"),
                  HistoryParse::kRead,
                  2,
                  'C',
                  0,
                  {40.0, 35.5, 0.0, -10.2},
                  "Vtt"},
        ParseCase{"MalformedLinesSkipped",
                  Header('C', "     ", "+2.5V ") + "garbage\n" +
                      Record("2001-01-01 00:00:00", " 36.0  47.5  31.0   0.0") +
                      "2001-01-01 00:05:00   1.50   2.50\n" +
                      Record("2001-13-01 00:00:00", " 36.0  47.5  31.0   0.0") +
                      Record("2001-01-01 00:10:00", " 36.0  4x.5  31.0   0.0") +
                      Record("2001-01-01 00:15:00", " 36.0  47.5  31.0   0.0"),
                  HistoryParse::kRead,
                  2,
                  'C',
                  4,
                  {36.0, 47.5, 31.0, 0.0},
                  "Voltage 2"},
        ParseCase{"Empty", "", HistoryParse::kEmpty, 0, 'C', 0, {}, ""},
        ParseCase{"HeaderOnly", Header('C'), HistoryParse::kEmpty, 0, 'C', 0, {}, ""},
        ParseCase{"NotAHistoryLog",
                  "#!/bin/sh\necho hello\n",
                  HistoryParse::kNotHistoryLog,
                  0,
                  'C',
                  0,
                  {},
                  ""},
        ParseCase{"AnEventLog",
                  "Kelvora Event Log\n-----------------\n2001-01-01 00:00:00 Warning\n",
                  HistoryParse::kNotHistoryLog,
                  0,
                  'C',
                  0,
                  {},
                  ""}),
    test::CaseName());

TEST(HistoryLogParse, AUtf8LabelIsCutByCharactersNotBytes) {
    HistoryLogData data;
    // The literals are split after the escape because a hex escape takes in every hex digit that
    // follows, and the "be" of "ber" would be read as part of it.
    const std::string text = Header('C',
                                    "\xC3\x9C"
                                    "ber ",
                                    "\xC2\xB5V    ") +
                             Record("2001-01-01 00:00:00", " 36.0  47.5  31.0   0.0");
    ASSERT_EQ(ParseHistoryLog(text, data), HistoryParse::kRead);
    // The first letter takes two bytes but one column. A cut by bytes would start each later label
    // one byte off, and the second label adds another such byte.
    EXPECT_EQ(data.labels[1],
              "\xC3\x9C"
              "ber");
    EXPECT_EQ(data.labels[2], "\xC2\xB5V");
}

TEST(HistoryLogParse, AbsentChannelsAreTold) {
    HistoryLogData data;
    ASSERT_EQ(
        ParseHistoryLog(test::ReadText(KELVORA_TEST_DIR "/fixtures/logs/history_three_records.txt"),
                        data),
        HistoryParse::kRead);
    // Fan 2 reads 0 throughout; temperature 3 is 0 degrees Celsius (32.0 F) throughout.
    EXPECT_FALSE(HistoryChannelPresent(data, kHistoryFirstFan + 1));
    // The records were brought to Fahrenheit, so a dead input shows 32.0 here and a plain
    // comparison with 0 would call it present.
    EXPECT_FALSE(HistoryChannelPresent(data, kHistoryFirstTemp + 2));
    EXPECT_TRUE(HistoryChannelPresent(data, kHistoryFirstFan));
    // Temperature 4 is below freezing, -10.2 C in the newest record, and still counts as present.
    EXPECT_TRUE(HistoryChannelPresent(data, kHistoryFirstTemp + 3));
    EXPECT_TRUE(HistoryChannelPresent(data, 0));
}

}  // namespace
}  // namespace kelvora
