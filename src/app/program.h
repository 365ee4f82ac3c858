#pragma once

namespace kelvora {

// The whole program: parses the command line and runs what it asks for. Returns the
// process exit code.
[[nodiscard]] int RunProgram(int argc, char** argv);

}  // namespace kelvora
