#pragma once
#include <string>
#include <string_view>

namespace kelvora {

// `text` with every control character (bytes below 0x20, and 0x7F) written as a C
// escape ("\n", "\t", "\x1b"), so that a message quoting what a user or a file gave
// stays one line and a terminal shows it as it is. Other bytes are kept.
std::string EscapeControls(std::string_view text);

}  // namespace kelvora
