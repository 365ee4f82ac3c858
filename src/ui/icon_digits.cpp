#include "ui/icon_digits.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace kelvora {

namespace {

// The seven segments, as bits of a digit's pattern.
enum Segment : uint8_t {
    kA = 1 << 0,  // top
    kB = 1 << 1,  // upper right
    kC = 1 << 2,  // lower right
    kD = 1 << 3,  // bottom
    kE = 1 << 4,  // lower left
    kF = 1 << 5,  // upper left
    kG = 1 << 6,  // middle
};

// Where a segment lies inside its glyph: columns and rows, both inclusive.
struct SegmentSpan {
    uint8_t segment;
    int firstColumn, lastColumn;
    int firstRow, lastRow;
};

// A digit glyph is 6 columns wide over all 16 rows.
constexpr SegmentSpan kDigitSegments[] = {
    {kA, 2, 4, 3, 3}, {kG, 2, 4, 8, 8},  {kD, 2, 4, 13, 13}, {kF, 1, 1, 4, 7},
    {kB, 5, 5, 4, 7}, {kE, 1, 1, 9, 12}, {kC, 5, 5, 9, 12},
};

// The hundreds column glyph is 2 columns wide: its one "segment" is the bar of
// the digit one, in its right column.
constexpr uint8_t kColumnBar = kB | kC;
constexpr SegmentSpan kColumnSegments[] = {
    {kColumnBar, 1, 1, 4, 7},
    {kColumnBar, 1, 1, 9, 12},
};

constexpr uint8_t kDigitPatterns[10] = {
    kA | kB | kC | kD | kE | kF,       // 0
    kB | kC,                           // 1
    kA | kB | kD | kE | kG,            // 2
    kA | kB | kC | kD | kG,            // 3
    kB | kC | kF | kG,                 // 4
    kA | kC | kD | kF | kG,            // 5
    kA | kC | kD | kE | kF | kG,       // 6
    kA | kB | kC,                      // 7
    kA | kB | kC | kD | kE | kF | kG,  // 8
    kA | kB | kC | kD | kF | kG,       // 9
};

// Pixel columns of the glyphs in a row.
constexpr int kHundredsColumn = 0;
constexpr int kTensColumn = 2;
constexpr int kUnitsColumn = 8;
constexpr int kSpareColumn = 14;
constexpr int kTopRow = 0;
constexpr int kBottomRow = kTrayIconSize - 1;
constexpr int kLargestShown = 199;

void DrawSegments(TrayIconImage& image, int left, const SegmentSpan* spans, int count,
                  uint8_t lit) {
    for (int i = 0; i < count; ++i) {
        const SegmentSpan& s = spans[i];
        const uint8_t index = (lit & s.segment) != 0 ? kIconSegmentOn : kIconSegmentOff;
        for (int y = s.firstRow; y <= s.lastRow; ++y) {
            for (int x = s.firstColumn; x <= s.lastColumn; ++x)
                SetIconPixelIndex(image, left + x, y, index);
        }
    }
}

void DrawDigit(TrayIconImage& image, int left, int digit) {
    DrawSegments(image, left, kDigitSegments, static_cast<int>(std::size(kDigitSegments)),
                 kDigitPatterns[digit]);
}

void DrawColumn(TrayIconImage& image, int left, bool lit) {
    DrawSegments(image, left, kColumnSegments, static_cast<int>(std::size(kColumnSegments)),
                 lit ? kColumnBar : 0);
}

void DrawBackgroundAndFrame(TrayIconImage& image) {
    image.pixels.fill(0);
    for (int x = 0; x < kTrayIconSize; ++x) {
        SetIconPixelIndex(image, x, kTopRow, kIconFrame);
        SetIconPixelIndex(image, x, kBottomRow, kIconFrame);
    }
}

}  // namespace

IconDigits IconDigitsOf(int r) {
    const int64_t a = std::llabs(int64_t{r});  // |INT_MIN| too
    IconDigits d;
    if (a > kLargestShown) {
        d.tens = 9;
        d.units = 9;
    } else {
        const int value = static_cast<int>(a);
        d.tens = value / 10 > 9 ? value / 10 - 10 : value / 10;
        d.units = value % 10;
    }
    d.hundreds = a > 99;
    return d;
}

void DrawIconDigits(TrayIconImage& image, int r) {
    const IconDigits d = IconDigitsOf(r);
    DrawBackgroundAndFrame(image);
    DrawColumn(image, kHundredsColumn, d.hundreds);
    DrawDigit(image, kTensColumn, d.tens);
    DrawDigit(image, kUnitsColumn, d.units);
    DrawColumn(image, kSpareColumn, false);
}

}  // namespace kelvora
