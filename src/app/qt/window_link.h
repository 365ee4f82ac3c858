#pragma once
#include <functional>

#include "ui/qt/hidden_window_link.h"

namespace kelvora {

class HiddenWindow;

// The desktop's views' way to the hidden window: the tray message and the menu's
// commands go in at once, and `takeSoon` has the loop take what they posted once
// the Qt loop has finished the event in hand.
class WindowLink : public HiddenWindowLink {
  public:
    WindowLink(HiddenWindow& window, std::function<void()> takeSoon)
        : window_(window), takeSoon_(std::move(takeSoon)) {}

    void TrayMessage(int mouseMessage) override;
    void PostCommand(int command) override;
    void MessagesWaiting() override { takeSoon_(); }

  private:
    HiddenWindow& window_;
    std::function<void()> takeSoon_;
};

}  // namespace kelvora
