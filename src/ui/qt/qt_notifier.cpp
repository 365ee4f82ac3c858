/*
 * Puts a program message into a box that holds its caller in a nested Qt loop until it is
 * answered, or prints it to stderr when unattended; true stands for OK.
 */
#include "ui/qt/qt_notifier.h"

#include <QMessageBox>
#include <cstdio>

#include "ui/qt/qt_text.h"

namespace kelvora {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(MessageButtons buttons) {
    // Any value but OkCancel gives a box with OK alone.
    return buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                               : QMessageBox::StandardButtons(QMessageBox::Ok);
}

}  // namespace

bool QtNotifier::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) {
    if (unattended_) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return true;
    }
    QMessageBox box(BoxIcon(icon), ProgramText(caption), ProgramText(text), BoxButtons(buttons));
    // Modal to no window: it waits for its answer without holding the others.
    box.setWindowModality(Qt::WindowModal);
    // Counted around exec(), whose own event loop can run a handler that opens another box: the
    // count is then 2 until the inner one is answered.
    ++open_;
    const int answer = box.exec();
    --open_;
    return answer == QMessageBox::Ok;
}

}  // namespace kelvora
