// The yardstick of bench/tray_idle.sh: about the least a Qt program does to show a
// tray icon that changes. A QSystemTrayIcon whose 16 x 16 picture is drawn afresh
// and handed over once a second, with a tooltip; nothing else runs.
//
//   kelvora_minimal_tray [--tick]
//
// --tick adds a precise 200-ms timer that does nothing: what a tick as often as the
// tray's costs a Qt program by itself.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

constexpr int kSize = 16;
constexpr int kRedrawMs = 1000;
constexpr int kTickMs = 200;

// A picture that differs from one second to the next: the count's low 16 bits as a
// column of lit rows on black.
void Draw(QImage& image, unsigned count) {
    image.fill(Qt::black);
    for (int y = 0; y < kSize; ++y) {
        if ((count >> y & 1U) == 0)
            continue;
        for (int x = 2; x < kSize - 2; ++x)
            image.setPixel(x, y, qRgb(0, 255, 0));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QSystemTrayIcon icon;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    unsigned count = 0;
    const auto redraw = [&] {
        Draw(image, ++count);
        icon.setIcon(QIcon(QPixmap::fromImage(image)));
    };
    redraw();
    icon.setToolTip(QStringLiteral("minimal tray"));
    icon.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, redraw);
    timer.start(kRedrawMs);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("--tick"))
        tick.start(kTickMs);
    return QApplication::exec();
}
