#pragma once
#include <cstdio>

namespace kelvora {

// Opens the program's log files (in the working directory).
class LogOpener {
  public:
    virtual ~LogOpener() = default;
    // Opens `name` for appending and reading when it exists and `clear` is false;
    // otherwise creates it, or empties it, for writing, and sets `created` (the
    // header is then due). Null when the file cannot be opened, or must not be.
    virtual std::FILE* Open(const char* name, bool clear, bool& created) = 0;
};

}  // namespace kelvora
