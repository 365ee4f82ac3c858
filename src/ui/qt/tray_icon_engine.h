#pragma once
#include <QIconEngine>
#include <QImage>
#include <vector>

namespace kelvora {

// The icon handed to the notification area: pictures of a few sides (the 16 x 16
// picture, and the program icon's larger one), each shown pixel for pixel. Wherever
// Qt draws it, the enlargement is a whole factor of the device pixels it is drawn
// on (at any screen scale every picture pixel becomes a square of whole device
// pixels, never blended with another), centred, and no larger than the place; the
// largest picture that fits is taken. Asked for a picture of a size (the pixmaps a
// StatusNotifierItem host is sent), it gives that size with the picture enlarged in
// the same way in its middle and the rest transparent.
class TrayIconEngine : public QIconEngine {
  public:
    // `pictures` smallest first.
    explicit TrayIconEngine(std::vector<QImage> pictures);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

    // The picture shown in a square of `devicePixels` device pixels, enlarged by its
    // whole factor.
    QImage Shown(int devicePixels) const;

  private:
    std::vector<QImage> pictures_;
};

}  // namespace kelvora
