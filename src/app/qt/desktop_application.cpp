#include "app/qt/desktop_application.h"

#include <QIcon>
#include <QPixmap>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/icons.h"
#include "ui/qt/icon_images.h"

namespace kelvora {

namespace {

constexpr const char* kOffscreenNotices[] = {"This plugin does not support",
                                             "QStandardPaths: XDG_RUNTIME_DIR not set"};

// Drops a message only when it is a warning and begins with a listed text. A fatal message is
// printed before the abort.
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

bool Set(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

// What Qt says while its platform starts: held back, so that a platform that cannot
// start is said in the program's own line alone. Qt's message handler is a plain
// function, so the notices it holds are reached from here while Qt starts.
std::vector<DesktopApplication::Notice>* startNotices = nullptr;

void HoldStartNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        startNotices->push_back({type, QByteArray(context.category), message});
        return;
    }
    // Qt ends the program when no platform plugin could be started.
    std::fprintf(stderr, "kelvora: %s\n", NoDisplayLine().c_str());
    std::fflush(nullptr);
    std::_Exit(2);
}

}  // namespace

std::string NoDisplayLine() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string display = Set(x) ? x : Set(wayland) ? wayland : "";
    return "cannot open the display \"" + display + "\" (--ui console runs without one)";
}

DesktopApplication::HeldNotices::HeldNotices() {
    startNotices = &notices;
    previous = qInstallMessageHandler(HoldStartNotice);
}

// Said now as they would have been, through the handler in force before.
void DesktopApplication::HeldNotices::Release() {
    qInstallMessageHandler(previous);
    startNotices = nullptr;
    for (const Notice& n : notices)
        qt_message_output(n.type, QMessageLogContext(nullptr, 0, nullptr, n.category.constData()),
                          n.message);
    notices.clear();
}

DesktopApplication::DesktopApplication() : app_(argumentCount_, arguments_) {
    held_.Release();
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
