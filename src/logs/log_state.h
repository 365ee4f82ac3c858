#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>

namespace kelvora {

struct CloseLogStream {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// A log file's stream, owned: closed when it is replaced or closed, and when the
// program state ends.
using LogStream = std::unique_ptr<std::FILE, CloseLogStream>;

// The two log streams and the history timing.
struct LogState {
    LogStream eventLog;
    LogStream historyLog;
    // Counted in 64 bits: a hand-stored LogInterval of any 32-bit value gives a
    // period that fits, and the countdown can neither wrap nor stop.
    int64_t historyCountdown = 0;
    bool historyArmed = false;
    int64_t historyPeriodSeen = 0;
    // Whether the last entry each log was given was lost (the file would not take
    // it whole: a full disk), and the log whose loss the user is yet to be told of
    // (null: none). A log that takes an entry again can be told of anew.
    bool eventLosing = false;
    bool historyLosing = false;
    const char* lossToTell = nullptr;
};

}  // namespace kelvora
