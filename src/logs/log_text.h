#pragma once
#include <cstddef>
#include <cstdio>

namespace kelvora {

// The program's texts (labels, the unit character) are code page 1252 bytes; the
// logs are UTF-8. These write such a text converted, padded with spaces on the
// right to `width` characters as "%-Ns" would pad it in the 8-bit code page, so the
// columns line up however many bytes a character takes. `size` bounds the text
// (the size of the settings field it lives in).
void PutCp1252Padded(std::FILE* f, const char* text, size_t size, int width);
// The degree sign followed by the unit character.
void PutDegreeUnit(std::FILE* f, char units);

// `value` as printf's "%<width>.<decimals>f" writes it in the C locale, whatever
// locale the process has: a point before the decimals, spaces on the left up to
// `width` characters. The logs are read as tables by other programs, and a file
// must not change its format with the language of whoever started the monitor.
void PutFixed(std::FILE* f, double value, int width, int decimals);

}  // namespace kelvora
