#pragma once
#include <QDialog>
#include <functional>

#include "ui/dialog_model.h"
#include "ui/qt/dialog_view.h"

namespace kelvora {

// The main window on the desktop: a modeless top-level dialog with its caption and
// only a close box, its controls drawn from the model. It decides nothing itself:
// a click on a check box or the button, Enter (OK, or the focused button), Escape
// and the close box (Cancel) all go to the handler as the dialog command, and the
// window closes when its owner destroys it.
class MainWindowView : public QDialog {
  public:
    using CommandHandler = std::function<void(int command)>;

    MainWindowView(const Dialog& model, CommandHandler command);

    // Shown centred on the mouse cursor (inside the screen's work area) and brought
    // to the front.
    void ShowAtCursor();
    DialogView& Controls() { return controls_; }

  protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CommandHandler command_;
    DialogView controls_;
};

}  // namespace kelvora
