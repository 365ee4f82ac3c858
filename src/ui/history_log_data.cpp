#include "ui/history_log_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelvora {

namespace {

constexpr std::string_view kTitle = "Kelvora History Log";
constexpr std::string_view kRule = "-------------------";
constexpr std::string_view kUnitMark = "] [    Temperature/\xC2\xB0";
constexpr std::string_view kLabelStart = "[  Date  ] [ Time ] [Vccp1  ";
constexpr std::string_view kLabelEnd =
    " +3.3V   +5V   +12V    -5V   -12V   Vbat] [ 1     2     3     4 ] [ 1    2    3]";
// The header gives the first label, then two it takes from the settings (five and six
// characters wide, two spaces apart), then the fixed rest.
constexpr size_t kFirstLabelWidth = 5;
constexpr size_t kLabelGap = 2;
constexpr const char* kFixedVoltLabels[] = {"+3.3V", "+5V", "+12V", "-5V", "-12V", "Vbat"};

// A jump between two records is taken for a change of unit when it is this large
// (summed over the four temperatures, in degrees) and the conversion of the earlier
// record comes at least this many times closer to the later one than the earlier
// record itself. A change of unit moves a temperature between 0 and 100 degrees
// Celsius by 32 to 112 degrees; the one-decimal rounding leaves well under one.
constexpr double kUnitJumpLeast = 20.0;
constexpr double kUnitJumpCloser = 4.0;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The byte length of the first `chars` UTF-8 characters of `s` (all of it when shorter).
size_t Utf8Prefix(std::string_view s, size_t chars) {
    size_t i = 0;
    for (size_t n = 0; n < chars && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool ReadInt(std::string_view s, int& value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ReadDouble(std::string_view s, double& value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

// "D1<sep>D2<sep>D3" with the widths given, every part digits.
bool ReadTriple(std::string_view s, char sep, const int (&widths)[3], int (&parts)[3]) {
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const auto w = static_cast<size_t>(widths[i]);
        if (at + w > s.size())
            return false;
        const std::string_view part = s.substr(at, w);
        if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            !ReadInt(part, parts[i]))
            return false;
        at += w;
        if (i < 2 && (at >= s.size() || s[at++] != sep))
            return false;
    }
    return at == s.size();
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool ReadTime(std::string_view date, std::string_view clock, HistoryTime& t) {
    int d[3] = {};
    int c[3] = {};
    if (!ReadTriple(date, '-', {4, 2, 2}, d) || !ReadTriple(clock, ':', {2, 2, 2}, c))
        return false;
    t = HistoryTime{d[0], d[1], d[2], c[0], c[1], c[2]};
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour <= 23 &&
           t.minute <= 59 && t.second <= 60;
}

bool ReadRecord(std::string_view line, HistoryRecord& r) {
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() != 2 + kHistoryChannels || !ReadTime(f[0], f[1], r.time))
        return false;
    for (int i = 0; i < kHistoryChannels; ++i) {
        const std::string_view text = f[static_cast<size_t>(2 + i)];
        if (i >= kHistoryFirstFan) {
            int rpm = 0;
            if (!ReadInt(text, rpm))
                return false;
            r.value[static_cast<size_t>(i)] = rpm;
        } else if (!ReadDouble(text, r.value[static_cast<size_t>(i)])) {
            return false;
        }
    }
    const HistoryTime& t = r.time;
    r.seconds =
        DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return true;
}

// The unit character of the header's third line, or 0 when the line is not one.
char ReadUnitLine(std::string_view line) {
    const size_t at = line.find(kUnitMark);
    if (line.rfind("                    [", 0) != 0 || line.find("Voltage/V") == line.npos ||
        at == line.npos || at + kUnitMark.size() >= line.size())
        return 0;
    const char unit = line[at + kUnitMark.size()];
    return unit == 'C' || unit == 'F' ? unit : 0;
}

// The labels a header always gives; the second and third come from its label line.
void FixedLabels(std::array<std::string, kHistoryChannels>& labels) {
    labels[0] = "Vccp1";
    for (int i = 0; i < 6; ++i)
        labels[static_cast<size_t>(3 + i)] = kFixedVoltLabels[i];
    for (int i = 0; i < kHistoryTemps; ++i)
        labels[static_cast<size_t>(kHistoryFirstTemp + i)] = "Temperature " + std::to_string(i + 1);
    for (int i = 0; i < kHistoryFans; ++i)
        labels[static_cast<size_t>(kHistoryFirstFan + i)] = "Fan " + std::to_string(i + 1);
}

// A label the settings left empty is named by its place.
std::string VoltLabel(std::string_view text, int channel) {
    return text.empty() ? "Voltage " + std::to_string(channel + 1) : std::string(text);
}

bool ReadLabelLine(std::string_view line, std::array<std::string, kHistoryChannels>& labels) {
    if (line.rfind(kLabelStart, 0) != 0 || line.size() < kLabelStart.size() + kLabelEnd.size() ||
        line.substr(line.size() - kLabelEnd.size()) != kLabelEnd)
        return false;
    const std::string_view middle =
        line.substr(kLabelStart.size(), line.size() - kLabelStart.size() - kLabelEnd.size());
    const size_t first = Utf8Prefix(middle, kFirstLabelWidth);
    labels[1] = VoltLabel(Trim(middle.substr(0, first)), 1);
    labels[2] = VoltLabel(Trim(middle.substr(std::min(middle.size(), first + kLabelGap))), 2);
    return true;
}

// A record as read, with the unit its stretch of the log declares and whether a
// header stands between it and the record before it.
struct ReadRecordAt {
    HistoryRecord record;
    char declared = 0;
    bool afterHeader = false;
};

double TempDistance(const HistoryRecord& a, const HistoryRecord& b, char convertFrom) {
    double sum = 0;
    for (int i = kHistoryFirstTemp; i < kHistoryFirstFan; ++i) {
        const double before = a.value[static_cast<size_t>(i)];
        const double then = convertFrom == 0 ? before : ConvertTemperature(before, convertFrom);
        sum += std::abs(b.value[static_cast<size_t>(i)] - then);
    }
    return sum;
}

// The unit each record was written in: the declared one, until a jump that the
// conversion explains shows that the unit changed without a new header.
std::vector<char> ActualUnits(const std::vector<ReadRecordAt>& read) {
    std::vector<char> units(read.size());
    char unit = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        if (i == 0 || read[i].afterHeader) {
            unit = read[i].declared;
        } else {
            const double same = TempDistance(read[i - 1].record, read[i].record, 0);
            const double converted = TempDistance(read[i - 1].record, read[i].record, unit);
            if (same >= kUnitJumpLeast && converted * kUnitJumpCloser <= same)
                unit = unit == 'C' ? 'F' : 'C';
        }
        units[i] = unit;
    }
    return units;
}

// Classifies each line, collecting the records with their declared unit.
bool ReadLines(std::string_view text, std::vector<ReadRecordAt>& read, HistoryLogData& out) {
    char unit = 0;
    bool header = true;
    bool first = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == text.npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first && line != kTitle)
            return false;
        first = false;
        ReadRecordAt r;
        if (Trim(line).empty()) {
            continue;
        } else if (line == kTitle || line == kRule) {
            header = true;
        } else if (const char u = ReadUnitLine(line); u != 0) {
            unit = u;
            header = true;
        } else if (ReadLabelLine(line, out.labels)) {
            header = true;
        } else if (unit != 0 && ReadRecord(line, r.record)) {
            r.declared = unit;
            r.afterHeader = header;
            header = false;
            read.push_back(r);
        } else {
            ++out.malformed;
        }
    }
    return !first;
}

}  // namespace

double ConvertTemperature(double value, char from) {
    return from == 'C' ? 32.0 + 1.8 * value : (value - 32.0) / 1.8;
}

HistoryParse ParseHistoryLog(std::string_view text, HistoryLogData& out) {
    out = HistoryLogData{};
    if (text.find_first_not_of("\n\r\t ") == std::string_view::npos)
        return HistoryParse::kEmpty;
    FixedLabels(out.labels);
    out.labels[1] = VoltLabel({}, 1);
    out.labels[2] = VoltLabel({}, 2);
    std::vector<ReadRecordAt> read;
    if (!ReadLines(text, read, out)) {
        out = HistoryLogData{};
        return HistoryParse::kNotHistoryLog;
    }
    if (read.empty()) {
        out = HistoryLogData{};
        return HistoryParse::kEmpty;
    }
    const std::vector<char> units = ActualUnits(read);
    out.unit = units.back();
    out.records.reserve(read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        HistoryRecord r = read[i].record;
        if (units[i] != out.unit) {
            for (int t = kHistoryFirstTemp; t < kHistoryFirstFan; ++t)
                r.value[static_cast<size_t>(t)] =
                    ConvertTemperature(r.value[static_cast<size_t>(t)], units[i]);
        }
        out.records.push_back(r);
    }
    std::stable_sort(
        out.records.begin(), out.records.end(),
        [](const HistoryRecord& a, const HistoryRecord& b) { return a.seconds < b.seconds; });
    return HistoryParse::kRead;
}

bool HistoryChannelPresent(const HistoryLogData& data, int channel) {
    const bool temp = channel >= kHistoryFirstTemp && channel < kHistoryFirstFan;
    const double absent = temp && data.unit == 'F' ? 32.0 : 0.0;
    return std::any_of(data.records.begin(), data.records.end(), [&](const HistoryRecord& r) {
        return std::abs(r.value[static_cast<size_t>(channel)] - absent) > 1e-9;
    });
}

}  // namespace kelvora
