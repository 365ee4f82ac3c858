/*
 * Converts between the bytes a control holds and the UTF-8 of the views; the file-name style
 * decides, in both directions, whether bytes pass unchanged.
 */
#include "ui/dialog_text.h"

#include <cstring>

#include "text/text_utf8.h"

namespace kelvora {

namespace {

bool HoldsFileName(const ControlTemplate& t) {
    return (t.style & kStyleFileName) != 0;
}

}  // namespace

std::string ShownTextUtf8(const ControlTemplate& t, const ControlState& c) {
    char utf8[kShownTextRoom];
    return std::string(utf8, ShownTextUtf8Into(t, c, utf8, sizeof utf8));
}

size_t ShownTextUtf8Into(const ControlTemplate& t, const ControlState& c, char* out,
                         size_t capacity) {
    const std::string_view text = c.text.c_str();
    // A file name that is not valid UTF-8 is converted as well, so the output is well formed
    // either way.
    if (!HoldsFileName(t) || !IsUtf8(text))
        return Cp1252ToUtf8Into(text, out, capacity);
    const size_t length = Utf8PrefixLength(text, capacity);
    std::memcpy(out, text.data(), length);
    return length;
}

std::string TypedText(const ControlTemplate& t, std::string_view utf8) {
    if (!HoldsFileName(t))
        return Utf8ToCp1252(utf8);
    // A two-byte character that would fill bytes 255 and 256 is dropped whole.
    return std::string(utf8.substr(0, Utf8PrefixLength(utf8, ControlText::kCapacity - 1)));
}

}  // namespace kelvora
