#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora {

struct System;

// The readings of one moment in the Prometheus text exposition format (version 0.0.4):
// the channels' values, limits and tests as `--once --json` reports them, the alarm
// evaluation's counters, the cycles run and what the channels come from. Formatted
// into a buffer the formatter keeps, so that a monitor cycle allocates nothing once the
// first text has been formatted (the names of the chip and the CPU are taken then, as
// they never change while the program runs).
class MetricsText {
  public:
    MetricsText();
    // The text for `s` after `cycles` monitor cycles; valid until the next call.
    std::string_view Format(const System& s, uint64_t cycles);

  private:
    std::string text_;
    bool namesTaken_ = false;
    std::string chipName_;  // UTF-8
    std::string cpuName_;   // UTF-8
};

// The media type of the text, for the HTTP response.
inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

// Appends `value` as a sample value: the shortest text that reads back as the same
// double (as the one-shot report writes it), NaN, +Inf or -Inf.
void AppendMetricValue(std::string& out, double value);
// Appends `utf8` as a label value's inside: backslash, double quote and line feed
// escaped, as the format requires.
void AppendLabelValue(std::string& out, std::string_view utf8);

}  // namespace kelvora
