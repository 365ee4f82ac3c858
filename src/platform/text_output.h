#pragma once
#include <string_view>

namespace kelvora {

// Where the lines for people go (the console front end's report, the trace). A
// write never waits for the reader: the program must not stop because its output
// stalls (a pipe nobody reads). What does not fit is dropped and counted.
class TextOutput {
  public:
    virtual ~TextOutput() = default;
    // One or more whole lines; kept whole or dropped whole.
    virtual void Write(std::string_view lines) = 0;
};

}  // namespace kelvora
