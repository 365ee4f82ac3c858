/*
 * Writes icon pixels straight into QImage rows as 32-bit values and enlarges images by whole
 * factors, so no colours are blended. A canvas from TrayIconCanvas has the size and format
 * PaintTrayIcon writes to.
 */
#include "ui/qt/icon_images.h"

#include <algorithm>

namespace kelvora {

void PaintTrayIcon(const TrayIconImage& icon, QImage& out) {
    for (int y = 0; y < kTrayIconSize; ++y) {
        // The cast needs four-byte pixels, and scanLine first copies an image whose data is
        // shared.
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < kTrayIconSize; ++x) {
            const PaletteEntry c = IconPixelColour(icon, x, y);
            row[x] = qRgb(c.red, c.green, c.blue);
        }
    }
}

QImage TrayIconCanvas() {
    QImage canvas(kTrayIconSize, kTrayIconSize, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    return canvas;
}

QImage EnlargedImage(const QImage& image, int factor) {
    const int f = std::max(factor, 1);
    // Rows are read as QRgb below, so other depths are converted first.
    const QImage pixels =
        image.depth() == 32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage large(pixels.width() * f, pixels.height() * f, pixels.format());
    for (int y = 0; y < large.height(); ++y) {
        // With f = 3, rows 0 to 2 repeat source row 0.
        const auto* source = reinterpret_cast<const QRgb*>(pixels.constScanLine(y / f));
        auto* row = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            row[x] = source[x / f];
    }
    return large;
}

int WholeFactor(int slot, int side) {
    // Slot 40 and side 16 give 2; slot 10 gives 0, raised to 1.
    return side <= 0 ? 1 : std::max(slot / side, 1);
}

QImage RgbaIconImage(const RgbaIcon& icon) {
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < icon.width; ++x) {
            const Rgba p = icon.At(x, y);
            row[x] = qRgba(p.red, p.green, p.blue, p.alpha);
        }
    }
    return image;
}

}  // namespace kelvora
