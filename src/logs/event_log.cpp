/*
 * Appends entries to the event log, built from the alarm flags and current readings or from a
 * caller's text. Both writers return at once without a stream and end in FlushLogEntry, which
 * notes a lost entry. The channel tests must have run first, since their flags choose the lines.
 */
#include "logs/log_files.h"
#include "logs/log_text.h"
#include "settings/display_unit.h"
#include "settings/voltage_channels.h"
#include "system.h"

namespace kelvora {

namespace {

constexpr size_t kLabelSize = sizeof Settings::VoltLabel1;

}  // namespace

void WriteEventEntry(System& s) {
    std::FILE* f = s.logs.eventLog.get();
    if (f == nullptr)
        return;
    const Readings& r = s.readings;
    const AlarmState& a = s.alarm;
    WriteTimeStamp(s, f);
    std::fputs("\n", f);
    for (int i = 0; i < 9; ++i) {
        if (a.voltInWarning[i]) {
            // "  %-6s: %6.2fV\n", the label converted.
            std::fputs("  ", f);
            PutCp1252Padded(f, VoltChannelLabel(s.settings, i), kLabelSize, 6);
            std::fputs(": ", f);
            PutFixed(f, r.volt[i], 6, 2);
            std::fputs("V\n", f);
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (a.tempInWarning[i]) {
            std::fprintf(f, "  Temp%d : ", i + 1);
            // The tests compare the unconverted reading; only the printed figure follows the
            // chosen unit.
            PutFixed(f, ToDisplayUnit(s.settings, r.temp[i]), 5, 1);
            PutDegreeUnit(f, s.settings.TempUnits);
            std::fputs("\n", f);
        }
    }
    // While fanHold skips the fan tests, a flag may be older than the speed printed beside it.
    for (int i = 0; i < 3; ++i) {
        if (a.fanInWarning[i])
            std::fprintf(f, "  Fan%d  : %4dRPM\n", i + 1, r.fan[i]);
    }
    std::fputs("\n", f);
    FlushLogEntry(s, f);
}

void WriteEventNote(System& s, const char* text) {
    std::FILE* f = s.logs.eventLog.get();
    if (f == nullptr)
        return;
    WriteTimeStamp(s, f);
    std::fputs("\n  ", f);
    std::fputs(text, f);
    std::fputs("\n\n", f);
    FlushLogEntry(s, f);
}

}  // namespace kelvora
