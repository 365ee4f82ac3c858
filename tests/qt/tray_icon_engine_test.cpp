// The icon handed to the notification area, drawn where Qt draws it: at any screen
// scale each picture pixel is a square of whole device pixels of exactly its colour,
// as large as the place holds, in the place's middle; and the pictures a
// StatusNotifierItem host is sent are whole enlargements of it.
#include <gtest/gtest.h>

#include <QIcon>
#include <QPainter>
#include <string>
#include <vector>

#include "ui/qt/tray_icon_engine.h"

namespace kelvora {
namespace {

// A picture of `side` pixels whose every pixel has a colour of its own.
QImage Distinct(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(x * 8 + 3, y * 8 + 5, side));
    }
    return image;
}

constexpr QRgb kBackground = qRgb(200, 0, 200);

// Whether `device` holds `picture` at `left`, `top`, each pixel a `k` x `k` square.
bool HoldsAt(const QImage& device, const QImage& picture, int left, int top, int k) {
    for (int y = 0; y < picture.height() * k; ++y) {
        for (int x = 0; x < picture.width() * k; ++x) {
            if (device.pixel(left + x, top + y) != picture.pixel(x / k, y / k))
                return false;
        }
    }
    return true;
}

int Drawn(const QImage& device) {
    int n = 0;
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x)
            n += device.pixel(x, y) != kBackground;
    }
    return n;
}

// Qt paints a tray icon as QIcon::paint into the place's rectangle, in logical
// pixels, on a device of the screen's pixel ratio.
TEST(TrayIconEngine, EveryPicturePixelIsASquareOfWholeDevicePixelsAtAnyScale) {
    const QImage small = Distinct(16);
    const QImage large = Distinct(32);
    const struct {
        qreal ratio;
        QRect place;  // logical
        int side;     // of the picture drawn
        int factor;
    } cases[] = {
        {1.0, {0, 0, 22, 22}, 16, 1},  {1.0, {0, 0, 32, 30}, 16, 1}, {1.0, {0, 0, 48, 48}, 32, 1},
        {1.0, {3, 2, 64, 70}, 32, 2},  {2.0, {0, 0, 22, 15}, 16, 1}, {2.0, {0, 0, 22, 19}, 32, 1},
        {2.0, {1, 1, 32, 32}, 32, 2},  {1.5, {0, 0, 22, 22}, 32, 1}, {1.5, {1, 0, 15, 15}, 16, 1},
        {1.25, {0, 0, 26, 26}, 32, 1}, {3.0, {0, 0, 22, 22}, 32, 2}, {2.0, {0, 0, 7, 7}, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ratio " + std::to_string(c.ratio) + ", place " +
                     std::to_string(c.place.width()) + " x " + std::to_string(c.place.height()));
        const QSize deviceSize =
            (QSizeF(c.place.x() + c.place.width() + 2, c.place.y() + c.place.height() + 2) *
             c.ratio)
                .toSize();
        QImage device(deviceSize, QImage::Format_ARGB32);
        device.fill(kBackground);
        device.setDevicePixelRatio(c.ratio);
        QPainter painter(&device);
        QIcon(new TrayIconEngine({small, large})).paint(&painter, c.place);
        painter.end();
        device.setDevicePixelRatio(1.0);
        if (c.factor == 0) {
            // Too small for the picture: the whole picture, never a part of it.
            const QImage shown = TrayIconEngine({small}).Shown(10);
            EXPECT_EQ(shown.size(), QSize(16, 16));
            continue;
        }
        const QImage& picture = c.side == 16 ? small : large;
        const int extent = c.side * c.factor;
        // In the middle of the device pixels that lie wholly inside the place.
        const int first = static_cast<int>(std::ceil(c.place.x() * c.ratio - 1e-6));
        const int firstRow = static_cast<int>(std::ceil(c.place.y() * c.ratio - 1e-6));
        const int across =
            static_cast<int>(std::floor((c.place.x() + c.place.width()) * c.ratio + 1e-6)) - first;
        const int down =
            static_cast<int>(std::floor((c.place.y() + c.place.height()) * c.ratio + 1e-6)) -
            firstRow;
        const int left = first + (across - extent) / 2;
        const int top = firstRow + (down - extent) / 2;
        EXPECT_TRUE(HoldsAt(device, picture, left, top, c.factor))
            << "not at " << left << ", " << top << " enlarged " << c.factor;
        EXPECT_EQ(Drawn(device), extent * extent) << "pixels drawn beside the picture";
    }
}

// The pixmaps Qt sends a StatusNotifierItem host: each size asked for, with the
// picture enlarged by the largest whole factor that fits in its middle, the rest
// transparent; the sizes offered are whole enlargements of the picture.
TEST(TrayIconEngine, PixmapsAreWholeEnlargementsInTheirMiddle) {
    const QImage small = Distinct(16);
    TrayIconEngine engine({small});
    EXPECT_EQ(engine.availableSizes(QIcon::Normal, QIcon::Off),
              (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    for (const QSize size :
         {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(64, 64), QSize(40, 24)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        const QImage image = engine.pixmap(size, QIcon::Normal, QIcon::Off)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), size);
        const int k = std::min(size.width(), size.height()) / 16;
        const int left = (size.width() - 16 * k) / 2, top = (size.height() - 16 * k) / 2;
        EXPECT_TRUE(HoldsAt(image, small, left, top, k));
        int transparent = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                transparent += qAlpha(image.pixel(x, y)) == 0;
        }
        EXPECT_EQ(transparent, size.width() * size.height() - 256 * k * k);
    }
}

}  // namespace
}  // namespace kelvora
