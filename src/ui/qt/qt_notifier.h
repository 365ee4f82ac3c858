#pragma once
#include <string>

#include "platform/notifier.h"

namespace kelvora {

// Message boxes on the desktop: the caption, the text, the icon and the buttons
// asked for, with no owner window. The program's timers keep running while a box is
// open, and the rest of the desktop front end (the tray icon, the main window) stays
// usable, as beside a box owned by the never-shown hidden window.
class QtNotifier : public Notifier {
  public:
    bool MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons) override;

    // While no one can answer a box (before a scripted run's steps begin), a message
    // goes to stderr as "caption: text" and counts as answered OK.
    void SetUnattended(bool unattended) { unattended_ = unattended; }
    // The boxes open now, one inside the other.
    int OpenBoxes() const { return open_; }

  private:
    bool unattended_ = false;
    int open_ = 0;
};

}  // namespace kelvora
