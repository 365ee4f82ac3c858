#pragma once
#include <cstdio>
#include <string>

namespace kelvora {

// Starts the user's programs and the log viewer. Nothing is waited for.
class Launcher {
  public:
    virtual ~Launcher() = default;
    // The warning or critical program named in the settings; no arguments, started
    // in the working directory ".". A start that fails is dropped: an alarm's
    // program is no reason to stop the monitor or to open a box at every cycle.
    virtual void RunProgram(const std::string& path) = 0;
    // Shows a log to the user: the file `open` (the log's stream as the program has it
    // open, or null when it has none) or else the one named `file`. Empty when the
    // viewer was started, else why it could not be, naming it ("the viewer \"less\"
    // cannot be started: ...").
    [[nodiscard]] virtual std::string ViewFile(const std::string& file, std::FILE* open) = 0;
};

}  // namespace kelvora
