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

// The byte code page 1252 gives a code point; '?' when it has none.
char ByteOfCodePoint(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
size_t SequenceLength(uint8_t lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// The code point of the well-formed sequence of `n` bytes at `text`; false when a
// continuation byte is missing.
bool DecodeSequence(std::string_view text, size_t n, char32_t& c) {
    const auto lead = static_cast<uint8_t>(text[0]);
    c = n == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> n));
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<uint8_t>(text[k]);
        if ((b & 0xC0) != 0x80)
            return false;
        c = c << 6 | (b & 0x3F);
    }
    return true;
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

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t n = SequenceLength(static_cast<uint8_t>(utf8[i]));
        char32_t c = 0;
        if (n == 0 || i + n > utf8.size() || !DecodeSequence(utf8.substr(i, n), n, c)) {
            out += '?';
            ++i;
            continue;
        }
        out += ByteOfCodePoint(c);
        i += n;
    }
    return out;
}

bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t n = SequenceLength(static_cast<uint8_t>(text[i]));
        char32_t c = 0;
        if (n == 0 || i + n > text.size() || !DecodeSequence(text.substr(i, n), n, c))
            return false;
        i += n;
    }
    return true;
}

size_t Utf8PrefixLength(std::string_view utf8, size_t limit) {
    if (utf8.size() <= limit)
        return utf8.size();
    size_t cut = limit;
    // Back over the continuation bytes of the character the limit falls into.
    while (cut > 0 && (static_cast<uint8_t>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

std::string FileNameToUtf8(std::string_view bytes) {
    return IsUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

}  // namespace kelvora
