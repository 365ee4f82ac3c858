#include "logs/log_text.h"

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

}  // namespace kelvora
