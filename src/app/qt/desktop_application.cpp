#include "app/qt/desktop_application.h"

#include <QIcon>
#include <QPixmap>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "ui/icons.h"
#include "ui/qt/icon_images.h"

namespace kelvora {

namespace {

constexpr const char* kOffscreenNotices[] = {"This plugin does not support",
                                             "QStandardPaths: XDG_RUNTIME_DIR not set"};

void PrintUnlessOffscreenNotice(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    for (const char* notice : kOffscreenNotices) {
        if (type == QtWarningMsg && message.startsWith(QLatin1String(notice)))
            return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

DesktopApplication::DesktopApplication() : app_(argumentCount_, arguments_) {
    // QApplication takes the whole locale from the environment (setlocale(LC_ALL,
    // "")); the program's numbers (the values shown, the logs) are written with a
    // decimal point whatever the user's language, as the console run writes them.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("kelvora"));
    QApplication::setQuitOnLastWindowClosed(false);
    QIcon icon;
    for (const int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(RgbaIconImage(*ProgramIcon(size))));
    QApplication::setWindowIcon(icon);
}

void DesktopApplication::QuietOffscreenNotices() {
    qInstallMessageHandler(PrintUnlessOffscreenNotice);
}

}  // namespace kelvora
