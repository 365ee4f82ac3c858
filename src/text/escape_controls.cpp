/*
 * Copies text byte by byte, swapping control characters for escapes; a backslash already present
 * is copied unchanged.
 */
#include "text/escape_controls.h"

namespace kelvora {

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, because where char is signed, bytes from 0x80 up would compare below 0x20 and
        // be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // High nibble first, always two digits: 0x1B gives \x1b.
            static constexpr char kDigits[] = "0123456789abcdef";
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace kelvora
