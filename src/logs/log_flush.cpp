#include "logs/log_files.h"
#include "system.h"

namespace kelvora {

void FlushLogEntry(System& s, std::FILE* f) {
    // The stream sets its error flag for an entry the file did not take; the
    // entry itself is gone, and the next one is tried afresh.
    const bool lost = std::fflush(f) != 0 || std::ferror(f) != 0;
    std::clearerr(f);
    LogState& l = s.logs;
    const bool event = f == l.eventLog.get();
    bool& losing = event ? l.eventLosing : l.historyLosing;
    if (lost && !losing)
        l.lossToTell = event ? kEventLogName : kHistoryLogName;
    losing = lost;
}

}  // namespace kelvora
