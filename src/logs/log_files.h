#pragma once
#include <cstdint>
#include <cstdio>

namespace kelvora {

struct System;

// The two logs live in the working directory under these names.
inline constexpr const char* kEventLogName = "KelvoraEventLog.txt";
inline constexpr const char* kHistoryLogName = "KelvoraHistoryLog.txt";

// The degree sign as the logs write it (UTF-8).
inline constexpr const char* kDegreeSign = "\xC2\xB0";

// Opens a log for the rest of the run. An existing file is appended to unless
// `clear` is 1; a missing or cleared file is (re)created with its header. When the
// file cannot be opened the log's option is switched off in memory and it has no
// stream.
void OpenEventLog(System& s, int clear);
void OpenHistoryLog(System& s, int clear);

// Writes the local date and time, "YYYY-MM-DD hh:mm:ss", with no line end.
void WriteTimeStamp(System& s, std::FILE* log);

// One warning entry: the time stamp, every channel in warning, an empty line.
void WriteEventEntry(System& s);
// An entry of the program's own (no reading for many cycles): the time stamp, the
// one-line `text` indented as a channel's line is, an empty line.
void WriteEventNote(System& s, const char* text);

// Counts one monitor cycle down and writes a history record when it is due.
void WriteHistoryRecord(System& s);
// Sets up or adjusts the history timing after the settings changed.
void ArmHistoryLog(System& s);
// The history interval in monitor cycles (LogInterval x 12 + LogIntervalSec, exact
// for any stored values).
int64_t HistoryPeriod(const System& s);

// Ends what was written to the log `f` (one of the two streams): it goes to the
// file, and an entry the file did not take is noted in the log state.
void FlushLogEntry(System& s, std::FILE* f);

// Closes a log's stream, when one is open.
void CloseEventLog(System& s);
void CloseHistoryLog(System& s);

}  // namespace kelvora
