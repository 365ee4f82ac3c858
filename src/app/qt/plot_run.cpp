/*
 * Turns a history log into a PNG file. The log is read first, so an unreadable one fails before Qt
 * starts; the graph is then drawn, encoded in memory and written by an atomic replace. Each
 * failure prints one line and returns 1.
 */
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/history_graph_read.h"
#include "app/qt/desktop_application.h"
#include "app/qt/qt_desktop.h"
#include "platform/linux/atomic_file.h"
#include "ui/qt/history_graph_view.h"

namespace kelvora {

namespace {

bool PngBytes(const QImage& image, QByteArray& png) {
    QBuffer buffer(&png);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
}

}  // namespace

int RunPlot(const Options& o) {
    HistoryLogData data;
    const std::string failure = ReadHistoryLogFile(o.plotLog, data);
    if (!failure.empty()) {
        std::fprintf(stderr, "kelvora: %s\n", failure.c_str());
        return 1;
    }
    // Skipped lines only warn; the graph is still drawn and the exit code stays 0.
    if (data.malformed > 0)
        std::fprintf(stderr, "kelvora: %s: %d %s not a history record and %s skipped\n",
                     o.plotLog.c_str(), data.malformed,
                     data.malformed == 1 ? "line is" : "lines are",
                     data.malformed == 1 ? "was" : "were");
    // Drawn offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come before the application is made: its constructor replays the messages held during
    // start-up through the handler that was in force before it.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        DesktopApplication::QuietOffscreenNotices();
    DesktopApplication app;
    const QImage picture = DrawHistoryGraph(data, QSize(o.plotWidth, o.plotHeight));
    QByteArray png;
    std::string why;
    if (!PngBytes(picture, png)) {
        std::fprintf(stderr, "kelvora: the graph cannot be encoded as PNG\n");
        return 1;
    }
    // Only a view into png, which must stay alive and unchanged until the write is done.
    const std::string_view bytes(png.constData(), static_cast<size_t>(png.size()));
    if (!linux_platform::ReplaceFileAtomically(o.plotOutput, bytes, linux_platform::FileCalls(),
                                               why)) {
        std::fprintf(stderr, "kelvora: %s cannot be written: %s\n", o.plotOutput.c_str(),
                     why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace kelvora
