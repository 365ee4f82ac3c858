/*
 * Writes a history row whenever a countdown of timer cycles runs out. ArmHistoryLog starts or
 * adjusts the countdown after a settings change; WriteHistoryRecord decrements and reloads it.
 */
#include "logs/log_files.h"
#include "logs/log_text.h"
#include "settings/display_unit.h"
#include "system.h"

namespace kelvora {

int64_t HistoryPeriod(const System& s) {
    // Widened before multiplying, so a large LogInterval cannot overflow 32 bits; 5 and 3 give 63
    // cycles.
    return int64_t{s.settings.LogInterval} * 12 + s.settings.LogIntervalSec;
}

void WriteHistoryRecord(System& s) {
    LogState& l = s.logs;
    l.historyCountdown -= 1;
    if (l.historyCountdown > 0)
        return;
    // Reloaded before the stream check, so timing continues without a stream. A period below 1
    // makes every call due.
    l.historyCountdown = HistoryPeriod(s);
    std::FILE* f = l.historyLog.get();
    if (f == nullptr)
        return;
    const Readings& r = s.readings;
    WriteTimeStamp(s, f);
    for (double v : r.volt) {
        std::fputc(' ', f);
        PutFixed(f, v, 6, 2);
    }
    for (double t : r.temp) {
        std::fputc(' ', f);
        PutFixed(f, ToDisplayUnit(s.settings, t), 5, 1);
    }
    for (int32_t rpm : r.fan)
        std::fprintf(f, " %4d", rpm);
    std::fputs("\n", f);
    FlushLogEntry(s, f);
}

void ArmHistoryLog(System& s) {
    LogState& l = s.logs;
    const int64_t period = HistoryPeriod(s);
    if (s.settings.Log[1] == 0) {
        l.historyArmed = false;
        return;
    }
    if (!l.historyArmed) {
        l.historyArmed = true;
        l.historyPeriodSeen = period;
        l.historyCountdown = 1;
        return;
    }
    if (period == l.historyPeriodSeen)
        return;
    // Cycles already elapsed still count: with 40 of 60 left, a period of 24 leaves 4, while 12
    // gives -8, raised to 1.
    l.historyCountdown += period - l.historyPeriodSeen;
    l.historyPeriodSeen = period;
    if (l.historyCountdown < 1)
        l.historyCountdown = 1;
}

}  // namespace kelvora
