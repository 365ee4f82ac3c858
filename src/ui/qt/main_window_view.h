#pragma once
#include <functional>

#include "ui/dialog_model.h"
#include "ui/qt/dialog_view.h"
#include "ui/qt/dialog_window.h"

namespace kelvora {

// The main window on the desktop: a dialog window with its caption, its controls
// drawn from the model. It decides nothing itself: a click on a check box or the
// button, OK (Enter) and Cancel (Escape, the close box) all go to the handler as the
// dialog command, and the window closes when its owner destroys it.
class MainWindowView : public DialogWindow {
  public:
    using CommandHandler = std::function<void(int command)>;

    MainWindowView(const Dialog& model, CommandHandler command);

    // Shown centred on the mouse cursor (inside the screen's work area) and brought
    // to the front.
    void ShowAtCursor();
    DialogView& Controls() { return controls_; }

  protected:
    DialogView* ControlsInFront() override { return &controls_; }
    void OnOk() override { command_(kCommandOk); }
    void OnCancel() override { command_(kCommandCancel); }

  private:
    CommandHandler command_;
    DialogView controls_;
};

}  // namespace kelvora
