#pragma once
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace kelvora {

// The line said when no display can be opened: the one named by $DISPLAY, else by
// $WAYLAND_DISPLAY.
std::string NoDisplayLine();

// The Qt application of the desktop front end: named "kelvora", with the program
// icon for its windows, and kept running when its last window closes (the program
// lives in the tray). Qt sees none of the command line, which the program has read.
// Numbers are formatted in the C locale (LC_NUMERIC), the rest of the locale is the
// user's. When no platform can start (no X server or Wayland compositor answers),
// the process ends with NoDisplayLine and exit code 2 instead of Qt's abort; what Qt
// says while the platform starts is printed only once it has started.
class DesktopApplication {
  public:
    DesktopApplication();
    DesktopApplication(const DesktopApplication&) = delete;
    DesktopApplication& operator=(const DesktopApplication&) = delete;

    int Exec() { return QApplication::exec(); }

    // Drawing offscreen, Qt's notices that the platform cannot raise a window or
    // grab the keyboard, and that no runtime directory is set, say nothing about
    // the pictures: they are left out; every other message is printed as usual.
    static void QuietOffscreenNotices();

    // One of Qt's messages.
    struct Notice {
        QtMsgType type;
        QByteArray category;
        QString message;
    };

  private:
    // Qt's messages, held back from before QApplication is made until it is.
    struct HeldNotices {
        HeldNotices();
        void Release();
        std::vector<Notice> notices;
        QtMessageHandler previous = nullptr;
    };

    HeldNotices held_;
    // QApplication keeps references to its argument count and vector.
    int argumentCount_ = 1;
    char programName_[8] = "kelvora";
    char* arguments_[2] = {programName_, nullptr};
    QApplication app_;
};

}  // namespace kelvora
