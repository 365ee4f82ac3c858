#pragma once
#include <string>
#include <string_view>

#include "ui/dialog_model.h"

namespace kelvora {

// The text a control shows, in UTF-8 for the views and the dumps: code page 1252 text
// converted; a file-name field's bytes as the file system spells them.
std::string ShownTextUtf8(const ControlTemplate& t, const ControlState& c);

// Room for any control's text in UTF-8: each of its bytes is at most three.
inline constexpr size_t kShownTextRoom = (ControlText::kCapacity - 1) * 3;

// The same into `out`, for a redraw that allocates nothing: as many whole characters
// as fit in `capacity` bytes (all of them in kShownTextRoom); returns the length.
size_t ShownTextUtf8Into(const ControlTemplate& t, const ControlState& c, char* out,
                         size_t capacity);

// What the user typed (UTF-8) as the control holds it: a file-name field keeps the
// bytes, cut at a character boundary to what the field holds; any other field takes
// code page 1252, a character the code page lacks becoming '?'.
std::string TypedText(const ControlTemplate& t, std::string_view utf8);

}  // namespace kelvora
