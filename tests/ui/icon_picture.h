#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/tray_icon_image.h"

namespace kelvora::test {

// The icon's pixels as text, one string a row, read straight from the bytes (rows
// top first, the left pixel in the high four bits): '#' frame (index 1), '.'
// background (0), 'o' unlit segment (2), 'X' lit segment (10), '?' anything else.
inline std::vector<std::string> IconPicture(const TrayIconImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x) {
            const uint8_t byte = image.pixels[static_cast<size_t>(y * 8 + x / 2)];
            const int index = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
            row += index == 1 ? '#' : index == 0 ? '.' : index == 2 ? 'o' : index == 10 ? 'X' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The number the icon shows, read from its segments as the eye reads them: "1" for a
// lit hundreds column, then the tens and units digits; "?" for a digit whose lit
// segments form no digit.
inline std::string ShownNumber(const TrayIconImage& image) {
    const std::vector<std::string> p = IconPicture(image);
    const auto lit = [&](int x, int y) {
        return p[static_cast<size_t>(y)][static_cast<size_t>(x)] == 'X';
    };
    // Probe pixels of segments A to G of a digit whose glyph starts at column `left`.
    const auto digit = [&](int left) {
        const bool a = lit(left + 3, 3), b = lit(left + 5, 5), c = lit(left + 5, 10),
                   d = lit(left + 3, 13), e = lit(left + 1, 10), f = lit(left + 1, 5),
                   g = lit(left + 3, 8);
        const int pattern = a | b << 1 | c << 2 | d << 3 | e << 4 | f << 5 | g << 6;
        // A B C D E F G as bits 0 to 6, for the digits 0 to 9.
        const int patterns[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
        for (int n = 0; n < 10; ++n) {
            if (patterns[n] == pattern)
                return static_cast<char>('0' + n);
        }
        return '?';
    };
    std::string shown;
    if (lit(1, 5) && lit(1, 10))
        shown += '1';
    shown += digit(2);
    shown += digit(8);
    return shown;
}

}  // namespace kelvora::test
