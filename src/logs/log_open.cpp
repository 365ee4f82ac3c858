#include <cstring>

#include "logs/log_files.h"
#include "logs/log_text.h"
#include "platform/log_opener.h"
#include "sensors/profile.h"
#include "system.h"

namespace kelvora {

namespace {

// Opens `name` for appending when it exists and `clear` is 0, otherwise creates or
// empties it. Null when the file cannot be opened. `created` tells whether the
// header is due.
std::FILE* OpenLogFile(System& s, const char* name, int clear, bool& created) {
    created = false;
    // Without a log opener both logs end up as if their files could not be opened.
    if (s.platform.logs == nullptr)
        return nullptr;
    return s.platform.logs->Open(name, clear != 0, created);
}

}  // namespace

void CloseEventLog(System& s) {
    s.logs.eventLog.reset();
}
void CloseHistoryLog(System& s) {
    s.logs.historyLog.reset();
}

void OpenEventLog(System& s, int clear) {
    bool created = false;
    s.logs.eventLog = LogStream(OpenLogFile(s, kEventLogName, clear, created));
    if (s.logs.eventLog == nullptr) {
        s.settings.Log[0] = 0;
        return;
    }
    if (!created)
        return;
    std::FILE* f = s.logs.eventLog.get();
    std::fputs("Kelvora Event Log\n", f);
    std::fputs("-----------------\n", f);
    FlushLogEntry(s, f);
}

void OpenHistoryLog(System& s, int clear) {
    bool created = false;
    s.logs.historyLog = LogStream(OpenLogFile(s, kHistoryLogName, clear, created));
    if (s.logs.historyLog == nullptr) {
        s.settings.Log[1] = 0;
        return;
    }
    if (!created)
        return;
    std::FILE* f = s.logs.historyLog.get();
    std::fputs("Kelvora History Log\n", f);
    std::fputs("-------------------\n", f);
    std::fputs(
        "                    [                        Voltage/V                           "
        "] [    Temperature/",
        f);
    PutDegreeUnit(f, s.settings.TempUnits);
    std::fputs("   ] [   Fan/RPM  ]\n", f);
    std::fputs("[  Date  ] [ Time ] [Vccp1  ", f);
    PutCp1252Padded(f, s.settings.VoltLabel1, sizeof s.settings.VoltLabel1, 5);
    std::fputs("  ", f);
    // The third channel's name: the chip's for its input, else the settings' own.
    const char* alt = s.source->Applies(SourceFeature::ChipRegisters) ? AltVoltLabel(s)
                                                                      : s.settings.VoltLabel2;
    PutCp1252Padded(f, alt, alt != nullptr ? std::strlen(alt) : 0, 6);
    std::fputs(" +3.3V   +5V   +12V    -5V   -12V   Vbat] [ 1     2     3     4 ] [ 1    2    3]\n",
               f);
    FlushLogEntry(s, f);
}

}  // namespace kelvora
