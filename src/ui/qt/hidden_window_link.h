#pragma once

namespace kelvora {

// What the desktop's views hand to the never-shown hidden window: the tray icon's
// mouse messages, the commands chosen from the tray menu, and word that the loop has
// something to take (a posted message, a property sheet the user closed). Whatever
// the hidden window posts in reply is taken once the Qt loop has finished the event
// in hand, as posted messages are.
class HiddenWindowLink {
  public:
    virtual ~HiddenWindowLink() = default;
    // The shell's tray message: the mouse message it carries.
    virtual void TrayMessage(int mouseMessage) = 0;
    // Posts a menu command to the hidden window.
    virtual void PostCommand(int command) = 0;
    virtual void MessagesWaiting() = 0;
};

}  // namespace kelvora
