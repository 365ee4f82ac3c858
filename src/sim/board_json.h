#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace kelvora::sim {

// The JSON document of a board file. Beyond the JSON grammar, a key given twice in
// one object is refused (a board must not say two things and mean the last), and a
// number no double can hold ("1e400") is refused with its line and column. Throws
// BoardError with one line naming `source`, the place and the fault.
nlohmann::json ParseBoardJson(const std::string& text, const std::string& source);

}  // namespace kelvora::sim
