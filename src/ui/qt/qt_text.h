#pragma once
#include <QString>
#include <string_view>

namespace kelvora {

// The program's code page 1252 text as the desktop shows it.
QString ProgramText(std::string_view cp1252);

// Whether `shown` already is that text; for a redraw that makes no new string when
// nothing changed.
bool ShowsProgramText(const QString& shown, std::string_view cp1252);

}  // namespace kelvora
