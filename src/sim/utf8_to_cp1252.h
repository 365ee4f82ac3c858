#pragma once
#include <string>
#include <string_view>

namespace kelvora::sim {

// Board files are UTF-8 (JSON); the registry holds code page 1252. A character that
// code page lacks becomes '?'. The text is valid UTF-8 (the JSON reader checks that);
// a stray byte that is no part of a UTF-8 sequence also becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace kelvora::sim
