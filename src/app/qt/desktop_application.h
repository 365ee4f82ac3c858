#pragma once
#include <QApplication>

namespace kelvora {

// The Qt application of the desktop front end: named "kelvora", with the program
// icon for its windows, and kept running when its last window closes (the program
// lives in the tray). Qt sees none of the command line, which the program has read.
// Numbers are formatted in the C locale (LC_NUMERIC), the rest of the locale is the
// user's.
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

  private:
    // QApplication keeps references to its argument count and vector.
    int argumentCount_ = 1;
    char programName_[8] = "kelvora";
    char* arguments_[2] = {programName_, nullptr};
    QApplication app_;
};

}  // namespace kelvora
