#include "ui/dialog_text.h"

#include "text/text_utf8.h"

namespace kelvora {

namespace {

bool HoldsFileName(const ControlTemplate& t) {
    return (t.style & kStyleFileName) != 0;
}

}  // namespace

std::string ShownTextUtf8(const ControlTemplate& t, const ControlState& c) {
    return HoldsFileName(t) ? FileNameToUtf8(c.text.c_str()) : Cp1252ToUtf8(c.text.c_str());
}

std::string TypedText(const ControlTemplate& t, std::string_view utf8) {
    if (!HoldsFileName(t))
        return Utf8ToCp1252(utf8);
    return std::string(utf8.substr(0, Utf8PrefixLength(utf8, ControlText::kCapacity - 1)));
}

}  // namespace kelvora
