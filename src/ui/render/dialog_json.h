#pragma once
#include <nlohmann/json.hpp>

namespace kelvora {

class Dialog;

// A dialog's controls as the front end's dump shows them: {"caption", "controls"},
// every control in template order with its id (null for none), kind, text (UTF-8),
// enabled state and rectangle in dialog units [x, y, width, height]; check boxes and
// radio buttons with "checked", lamps with "lamp", icons with "icon", spinners with
// "range" [low, high] and "position", lists with "items" and "selected" (-1 for
// none).
nlohmann::ordered_json DialogJson(const Dialog& dialog);

}  // namespace kelvora
