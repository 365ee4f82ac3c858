#pragma once
#include <string>
#include <string_view>

namespace kelvora {

// The program's text is code page 1252; what it prints for people on Linux is UTF-8.
// Bytes 0x80-0x9F map to the characters code page 1252 gives them (0x80 the euro
// sign, 0x99 the trade mark sign ...); the five bytes it leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, as Windows
// converts them, so no byte is lost.
std::string Cp1252ToUtf8(std::string_view text);

// The same into `out`, for paths that allocate nothing: as many whole characters as
// fit in `capacity` bytes; returns the bytes written (no terminating 0).
size_t Cp1252ToUtf8Into(std::string_view text, char* out, size_t capacity);

// UTF-8 from a board file or a view into the program's code page 1252. A character the
// code page lacks becomes '?', as Windows converts it; so does a byte that is no part
// of a well-formed UTF-8 sequence. U+0081, U+008D, U+008F, U+0090 and U+009D become
// the bytes of the same number, so text converted by Cp1252ToUtf8 comes back whole.
std::string Utf8ToCp1252(std::string_view utf8);

// Whether every byte of `text` belongs to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view text);

// The length of the longest start of `utf8` of at most `limit` bytes that ends at a
// character boundary: a cut there splits no UTF-8 sequence.
size_t Utf8PrefixLength(std::string_view utf8, size_t limit);

// A file name as the file system spells it (bytes; UTF-8 on this desktop), for people
// to read: UTF-8 as it stands; a name that is no UTF-8, such as one written in code
// page 1252 by an older setting, shows the characters of its code page 1252 bytes.
std::string FileNameToUtf8(std::string_view bytes);

}  // namespace kelvora
