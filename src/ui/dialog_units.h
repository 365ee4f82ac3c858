#pragma once

#include "ui/dialog_model.h"

namespace kelvora {

// The dialog font's base units in pixels: its average character width and its
// height. One horizontal dialog unit is a quarter of the first, one vertical unit an
// eighth of the second.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// The letters a dialog measures its font's average character width on.
inline constexpr char kDialogAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The average character width from the width of kDialogAlphabet in pixels: the width
// of 52 letters over 26, halved and rounded to the nearest pixel.
int AverageCharWidth(int alphabetWidthPx);

// A rectangle in pixels, from the dialog's client area's top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Dialog units to pixels: units x base / 4 across and units x base / 8 down, each
// rounded to the nearest pixel with halves away from zero. A rectangle's edges are
// converted, and its size is the distance between them.
int HorizontalUnitsToPixels(int units, const DialogBaseUnits& base);
int VerticalUnitsToPixels(int units, const DialogBaseUnits& base);
PixelRect DialogRectToPixels(const DialogRect& rect, const DialogBaseUnits& base);

}  // namespace kelvora
