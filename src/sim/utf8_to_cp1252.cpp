#include "sim/utf8_to_cp1252.h"

#include <cstdint>

namespace kelvora::sim {

namespace {

// The code points of bytes 0x80 to 0x9F; 0 where the code page leaves the byte unused.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char FromCodePoint(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int SequenceLength(uint8_t lead) {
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

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        const int n = SequenceLength(lead);
        if (n == 0 || i + n > utf8.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const uint8_t b = static_cast<uint8_t>(utf8[i + k]);
            ok = ok && (b & 0xC0) == 0x80;
            cp = cp << 6 | (b & 0x3F);
        }
        out.push_back(ok ? FromCodePoint(cp) : '?');
        i += ok ? n : 1;
    }
    return out;
}

}  // namespace kelvora::sim
