#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kelvora {

// The text of a JSON report (`--info --json`, `--once --json`): the library's own
// writer with an indent of two, so both reports share one layout. A double is written
// in the shortest form that reads back as the same double (1.65, not
// 1.6499999999999999); one that is not a finite number is null. Text that is not
// valid UTF-8 is replaced rather than thrown over. Ends with a line end.
std::string ReportJsonText(const nlohmann::ordered_json& document);

}  // namespace kelvora
