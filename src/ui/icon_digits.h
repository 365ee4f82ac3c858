#pragma once

#include "ui/tray_icon_image.h"

namespace kelvora {

// The digits the icon shows for a rounded value r: |r| with a leading zero, the
// hundreds column lit from 100, and every value above 199 shown as 199.
struct IconDigits {
    bool hundreds = false;
    int tens = 0;
    int units = 0;
};
IconDigits IconDigitsOf(int r);

// Fills the icon's pixels with the seven-segment picture of r: the frame rows at the
// top and bottom, the hundreds column at the left, the tens and units digits, and
// the unlit column at the right. The colour table is not touched.
void DrawIconDigits(TrayIconImage& image, int r);

}  // namespace kelvora
