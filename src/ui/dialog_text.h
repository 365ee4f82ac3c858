#pragma once
#include <string>
#include <string_view>

#include "ui/dialog_model.h"

namespace kelvora {

// The text a control shows, in UTF-8 for the views and the dumps: code page 1252 text
// converted; a file-name field's bytes as the file system spells them.
std::string ShownTextUtf8(const ControlTemplate& t, const ControlState& c);

// What the user typed (UTF-8) as the control holds it: a file-name field keeps the
// bytes, cut at a character boundary to what the field holds; any other field takes
// code page 1252, a character the code page lacks becoming '?'.
std::string TypedText(const ControlTemplate& t, std::string_view utf8);

}  // namespace kelvora
