#include "ui/dialog_units.h"

#include <cstdint>

namespace kelvora {

namespace {

// value x numerator / denominator, rounded to the nearest integer with halves away
// from zero.
int ScaleRounded(int value, int numerator, int denominator) {
    const int64_t product = int64_t{value} * numerator;
    const int64_t half = denominator / 2;
    const int64_t rounded =
        product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(rounded);
}

}  // namespace

int AverageCharWidth(int alphabetWidthPx) {
    return (alphabetWidthPx / 26 + 1) / 2;
}

int HorizontalUnitsToPixels(int units, const DialogBaseUnits& base) {
    return ScaleRounded(units, base.x, 4);
}

int VerticalUnitsToPixels(int units, const DialogBaseUnits& base) {
    return ScaleRounded(units, base.y, 8);
}

PixelRect DialogRectToPixels(const DialogRect& rect, const DialogBaseUnits& base) {
    // The edges are mapped, not the sizes, so that controls that meet in dialog units
    // meet in pixels too.
    const int left = HorizontalUnitsToPixels(rect.x, base);
    const int top = VerticalUnitsToPixels(rect.y, base);
    const int right = HorizontalUnitsToPixels(rect.x + rect.width, base);
    const int bottom = VerticalUnitsToPixels(rect.y + rect.height, base);
    return {left, top, right - left, bottom - top};
}

}  // namespace kelvora
