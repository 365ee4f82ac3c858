#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kelvora {

// A JSON document in the layout of the one-shot report: the top object's members one
// per line, each entry of a list among them on a line of its own, and everything
// within an entry on its line. Doubles carry 17 significant digits, so that a reader
// gets the exact value back; one that is not a finite number is null. Ends with a line
// end.
std::string ReportJsonText(const nlohmann::ordered_json& document);

}  // namespace kelvora
