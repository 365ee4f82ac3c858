/*
 * Hands each event to the window before calling takeSoon_, so the requested pass finds it.
 */
#include "app/qt/window_link.h"

#include "app/hidden_window.h"

namespace kelvora {

void WindowLink::TrayMessage(int mouseMessage) {
    window_.OnTrayMessage(mouseMessage);
    takeSoon_();
}

void WindowLink::PostCommand(int command) {
    window_.PostCommand(command);
    takeSoon_();
}

}  // namespace kelvora
