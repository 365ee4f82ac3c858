/*
 * Stamps a log stream with the clock's local time in zero-padded fields, without a line end; a
 * null stream gets nothing.
 */
#include "logs/log_files.h"
#include "platform/clock.h"
#include "system.h"

namespace kelvora {

void WriteTimeStamp(System& s, std::FILE* log) {
    if (log == nullptr)
        return;
    const LocalTime t = s.platform.clock->Now();
    std::fprintf(log, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                 t.second);
}

}  // namespace kelvora
