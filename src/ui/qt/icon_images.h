#pragma once
#include <QImage>

#include "ui/icons.h"
#include "ui/tray_icon_image.h"

namespace kelvora {

// Paints the tray icon into `out`, a 16 x 16 opaque RGB32 image made once and kept:
// every pixel exactly the colour-table entry its 4-bit index names. Allocates
// nothing while `out` is not shared.
void PaintTrayIcon(const TrayIconImage& icon, QImage& out);

// A 16 x 16 image ready for PaintTrayIcon.
QImage TrayIconCanvas();

// `image` enlarged `factor` times without smoothing: each pixel becomes a square of
// factor x factor pixels of exactly its colour.
QImage EnlargedImage(const QImage& image, int factor);

// The whole factor a picture `side` pixels wide is enlarged by in a slot `slot`
// pixels wide: at least 1, and never so much that it no longer fits.
int WholeFactor(int slot, int side);

// An icon with its transparency, as a 32-bit image (alpha not premultiplied).
QImage RgbaIconImage(const RgbaIcon& icon);

}  // namespace kelvora
