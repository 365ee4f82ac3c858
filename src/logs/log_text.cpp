#include "logs/log_text.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "logs/log_files.h"
#include "text/text_utf8.h"

namespace kelvora {

void PutCp1252Padded(std::FILE* f, const char* text, size_t size, int width) {
    const std::string_view cp1252(text, text != nullptr ? strnlen(text, size) : 0);
    // A label of a settings field is a few characters: its UTF-8 form stays within
    // the string's own small buffer, so this allocates nothing.
    std::fputs(Cp1252ToUtf8(cp1252).c_str(), f);
    for (int n = static_cast<int>(cp1252.size()); n < width; ++n)
        std::fputc(' ', f);
}

void PutDegreeUnit(std::FILE* f, char units) {
    std::fputs(kDegreeSign, f);
    std::fputs(Cp1252ToUtf8(std::string_view(&units, 1)).c_str(), f);
}

void PutFixed(std::FILE* f, double value, int width, int decimals) {
    // Room for the largest double written out in full (309 digits), its sign, the
    // point and the decimals a log asks for.
    char text[330];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    const int length = r.ec == std::errc{} ? static_cast<int>(r.ptr - text) : 0;
    for (int n = length; n < width; ++n)
        std::fputc(' ', f);
    std::fwrite(text, 1, static_cast<size_t>(length), f);
}

}  // namespace kelvora
