#pragma once
#include <cstdio>
#include <functional>
#include <string>

namespace kelvora::linux_platform {

// A log's stream over the open descriptor `fd` (taken over: closed with the stream)
// that never leaves part of a line in the file. What the logs write between two
// flushes (an entry, a record, a header) is kept in the stream's own buffer and goes
// to the file in one piece at the flush; a write that fails or stops short (a full
// disk, a file size limit) is taken back to where the piece began, so the file ends
// on a whole line, and the piece is lost. The first loss is said through `report`
// ("lines of the log NAME are lost ..."); later pieces are tried as they come, and
// the first that is written again is said too. The flush of a lost piece fails and
// sets the stream's error flag, for the writer to see. Writing allocates nothing. Null when
// the stream cannot be made (the descriptor is then closed).
std::FILE* OpenLogStream(int fd, const std::string& name, bool created,
                         std::function<void(const std::string&)> report);

}  // namespace kelvora::linux_platform
