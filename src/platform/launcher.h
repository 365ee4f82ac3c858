#pragma once
#include <string>

namespace kelvora {

// Starts the user's programs and the log viewer. Nothing is waited for and no result
// is reported: a start that fails is silently dropped.
class Launcher {
  public:
    virtual ~Launcher() = default;
    // The warning or critical program named in the settings; no arguments, started
    // in the working directory ".".
    virtual void RunProgram(const std::string& path) = 0;
    // Shows a text file (a log) to the user.
    virtual void ViewFile(const std::string& file) = 0;
};

}  // namespace kelvora
