#pragma once
#include <QString>
#include <string_view>

namespace kelvora {

// The program's code page 1252 text as the desktop shows it.
QString ProgramText(std::string_view cp1252);

}  // namespace kelvora
