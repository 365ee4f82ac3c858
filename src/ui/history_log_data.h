#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// A history record's sixteen values in the log's column order: nine voltages, four
// temperatures, three fans.
inline constexpr int kHistoryVolts = 9;
inline constexpr int kHistoryTemps = 4;
inline constexpr int kHistoryFans = 3;
inline constexpr int kHistoryChannels = kHistoryVolts + kHistoryTemps + kHistoryFans;
inline constexpr int kHistoryFirstTemp = kHistoryVolts;
inline constexpr int kHistoryFirstFan = kHistoryVolts + kHistoryTemps;

// A record's local time as the log writes it.
struct HistoryTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct HistoryRecord {
    HistoryTime time;
    int64_t seconds = 0;  // the time as seconds on one scale, for ordering
    std::array<double, kHistoryChannels> value{};
};

// What a history log holds, ready to be drawn: every temperature in one unit.
struct HistoryLogData {
    std::array<std::string, kHistoryChannels> labels;  // UTF-8
    char unit = 'C';                                   // 'C' or 'F'
    std::vector<HistoryRecord> records;                // in time order
    int malformed = 0;                                 // lines that were skipped
};

enum class HistoryParse { kRead, kEmpty, kNotHistoryLog };

// Reads the text of a history log: its header (the title, the rule, the line with
// the temperature unit and the line with the voltage labels), then one record per
// line. A header met again further down (a log cleared while a copy was made, two
// logs one after the other) takes over the labels and the unit from there on.
// Records come out in time order, their temperatures in the unit of the last one;
// the records of a stretch written after the unit was changed (the header is not
// rewritten then) are recognised by the jump between two records that the
// conversion explains, and converted. A line that is neither header nor record is
// skipped and counted. kNotHistoryLog when the text does not begin with the title,
// kEmpty when it is empty or holds no record; `out` is then empty.
HistoryParse ParseHistoryLog(std::string_view text, HistoryLogData& out);

// Whether a channel ever read anything: a voltage or fan other than 0, a temperature
// other than 0 degrees Celsius (what an absent channel without an offset records).
bool HistoryChannelPresent(const HistoryLogData& data, int channel);

// A temperature in the other unit: Celsius to Fahrenheit when `from` is 'C', else
// back to Celsius.
double ConvertTemperature(double value, char from);

}  // namespace kelvora
