#include "ui/qt/tray_icon_engine.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "ui/qt/icon_images.h"

namespace kelvora {

namespace {

// The enlargements offered to a host that picks a picture by its size.
constexpr int kOfferedFactors = 4;

// The device pixels that lie wholly inside [from, from + length) logical pixels.
struct DeviceSpan {
    int first = 0;
    int count = 0;
};

DeviceSpan WholeDevicePixels(int from, int length, qreal ratio) {
    const int first = static_cast<int>(std::ceil(from * ratio - 1e-6));
    const int end = static_cast<int>(std::floor((from + length) * ratio + 1e-6));
    return {first, std::max(end - first, 0)};
}

}  // namespace

TrayIconEngine::TrayIconEngine(std::vector<QImage> pictures) : pictures_(std::move(pictures)) {}

QImage TrayIconEngine::Shown(int devicePixels) const {
    if (pictures_.empty())
        return {};
    const QImage* chosen = &pictures_.front();
    for (const QImage& p : pictures_) {
        if (p.width() <= devicePixels)
            chosen = &p;
    }
    return EnlargedImage(*chosen, WholeFactor(devicePixels, chosen->width()));
}

// Drawn on whole device pixels: the place is measured in device pixels, and the
// picture, its device pixel ratio that of the painter's device, is drawn at its own
// size (Qt does not scale it again).
void TrayIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    const DeviceSpan across = WholeDevicePixels(rect.x(), rect.width(), ratio);
    const DeviceSpan down = WholeDevicePixels(rect.y(), rect.height(), ratio);
    QImage shown = Shown(std::min(across.count, down.count));
    if (shown.isNull())
        return;
    const int left = across.first + (across.count - shown.width()) / 2;
    const int top = down.first + (down.count - shown.height()) / 2;
    shown.setDevicePixelRatio(ratio);
    painter->drawImage(QPointF(left / ratio, top / ratio), shown);
}

QPixmap TrayIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    const QImage shown = Shown(std::min(size.width(), size.height()));
    QImage out(size, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2,
                      shown);
    painter.end();
    return QPixmap::fromImage(out);
}

QSize TrayIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

QList<QSize> TrayIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    if (pictures_.empty())
        return sizes;
    const int side = pictures_.front().width();
    for (int factor = 1; factor <= kOfferedFactors; ++factor)
        sizes.append(QSize(side * factor, side * factor));
    return sizes;
}

QIconEngine* TrayIconEngine::clone() const {
    return new TrayIconEngine(pictures_);
}

QString TrayIconEngine::key() const {
    return QStringLiteral("kelvora-tray");
}

}  // namespace kelvora
