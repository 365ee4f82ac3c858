/*
 * Turns the program's icon pictures into Qt images and enlarges them by whole factors. Rows are
 * written directly as QRgb values, so the images here are 32 bits a pixel. PaintTrayIcon fills a
 * canvas made by TrayIconCanvas, and WholeFactor yields a factor for EnlargedImage.
 */
#include "ui/qt/icon_images.h"

#include <algorithm>
#include <array>

namespace kelvora {

// The colour table converted once, then each byte of a row gives two pixels, the
// left one from its high four bits.
void PaintTrayIcon(const TrayIconImage& icon, QImage& out) {
    std::array<QRgb, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = qRgb(icon.palette[i].red, icon.palette[i].green, icon.palette[i].blue);
    constexpr int kRowBytes = kTrayIconSize / 2;
    for (int y = 0; y < kTrayIconSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uint8_t* bytes = icon.pixels.data() + y * kRowBytes;
        for (int b = 0; b < kRowBytes; ++b) {
            // A byte of 0x3A paints entry 3, then entry 10; four bits cannot index past the 16
            // colours.
            row[2 * b] = colours[bytes[b] >> 4];
            row[2 * b + 1] = colours[bytes[b] & 0x0F];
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
    // Rows are read as QRgb below, so an image of another depth is converted first.
    const QImage pixels =
        image.depth() == 32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage large(pixels.width() * f, pixels.height() * f, pixels.format());
    for (int y = 0; y < large.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(pixels.constScanLine(y / f));
        auto* row = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            row[x] = source[x / f];
    }
    return large;
}

// Division drops the rest: a slot of 40 and a side of 16 give 2, a slot of 10 gives 0, raised to
// 1.
int WholeFactor(int slot, int side) {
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
