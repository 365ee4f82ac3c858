#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ui/history_log_data.h"

namespace kelvora {

// A history log written at the default interval grows by about 20 KiB a day, at one
// record every 5 seconds by 2 MiB: this holds a month of records every 5 seconds, and
// years at the default interval. A larger file is refused rather than read whole.
inline constexpr size_t kMaxHistoryLogBytes = size_t{64} << 20;

// Reads the history log at `path` (a regular file of at most kMaxHistoryLogBytes,
// never waited on, as a board file is read) into `data`. Empty, with `data` filled,
// when it holds records; else the one-line reason: the file cannot be read, holds no
// records, or is no history log.
std::string ReadHistoryLogFile(const std::string& path, HistoryLogData& data);

// The log the program has open, read from its beginning through its own stream
// (never by its name, which another file could have taken since), which is left at
// its end. Empty when it holds records, else what the graph says instead.
std::string ReadOpenHistoryLog(std::FILE* log, HistoryLogData& data);

// The size of the open log (its stream stands at its end), or -1 when it cannot be
// told.
int64_t OpenLogSize(std::FILE* log);

}  // namespace kelvora
