#include "text/text_utf8.h"

#include <cstdint>

namespace kelvora {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The UTF-8 bytes of one code page 1252 byte (one to three); returns their number.
size_t EncodeByte(char ch, char (&bytes)[3]) {
    const auto byte = static_cast<uint8_t>(ch);
    const char32_t c = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char ch : text) {
        char bytes[3];
        out.append(bytes, EncodeByte(ch, bytes));
    }
    return out;
}

size_t Cp1252ToUtf8Into(std::string_view text, char* out, size_t capacity) {
    size_t used = 0;
    for (char ch : text) {
        char bytes[3];
        const size_t n = EncodeByte(ch, bytes);
        if (used + n > capacity)
            break;
        for (size_t i = 0; i < n; ++i)
            out[used++] = bytes[i];
    }
    return used;
}

}  // namespace kelvora
